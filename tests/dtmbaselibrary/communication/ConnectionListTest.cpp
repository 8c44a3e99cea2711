/*
 * Checks a single connection's hold on its requester by counting references, then a list's lookup
 * and removal by id. Both tests share a requester that the fixture holds with one reference of its
 * own, so a count of one means that no connection holds it any more.
 */
#include "dtmbaselibrary/communication/ConnectionList.h"

#include "testbench/child/ChildSink.h"
#include "testbench/frame/ComCalls.h"
#include "tests/support/foundation/Matchers.h"

namespace {

class ConnectionList : public testing::Test {
protected:
    com::Ptr<IFdtCommunicationEvents> requester =
        com::Make<testbench::ChildSink>(std::make_shared<testbench::Mailbox>(), false);
};

TEST_F(ConnectionList, AConnectionHoldsItsRequesterAndValuesUntilItEnds)
{
    {
        CConnection connection(*requester.Get());
        connection.SetValue(L"API", L"1");
        connection.SetValue(L"API", L"2");
        EXPECT_EQ(connection.GetValue(L"API"), L"2");
        // The names of values are case-sensitive, unlike ids, and a name without a value reads as
        // an empty string.
        EXPECT_EQ(connection.GetValue(L"api"), L"");

        const ULONG registered = testbench::ReferenceCount(*requester.Get());
        connection.AttachToThread();
        // Attaching twice takes one reference, not two.
        connection.AttachToThread();
        EXPECT_EQ(testbench::ReferenceCount(*requester.Get()), registered + 1);
        EXPECT_EQ(connection.GetCommunication().Get(), requester.Get());
        connection.LetGoOfRequester();
        EXPECT_EQ(testbench::ReferenceCount(*requester.Get()), 1U);
        EXPECT_FALSE(connection.GetCommunication());
    }
}

TEST_F(ConnectionList, FindsInAnyCaseAndRemovesTheSmallestIdFirst)
{
    CConnectionList list;
    list.AddConnection(std::make_shared<CConnection>(*requester.Get()));
    list.AddConnection(std::make_shared<CConnection>(*requester.Get()));
    EXPECT_THAT([&] { list.AddConnection(nullptr); }, ThrowsCode(ErrorCode::InvalidArgument));

    const std::vector<std::wstring> ids = list.GetIds();
    ASSERT_EQ(ids.size(), 2U);
    EXPECT_LT(ids[0], ids[1]);
    std::wstring upperCase = ids[1];
    CharUpperW(upperCase.data());
    EXPECT_TRUE(list.Contains(upperCase));
    EXPECT_FALSE(list.Contains({}));

    // An empty id stands for the smallest one here, though Contains finds nothing under it; on an
    // empty list it yields null.
    EXPECT_EQ(list.Remove({})->GetId(), ids[0]);
    EXPECT_EQ(list.Remove(upperCase)->GetId(), ids[1]);
    EXPECT_EQ(list.Remove({}), nullptr);
}

} // namespace
