/*
 * Checks how CLinkedDTMList turns the system tags reported by the container into entries, and how
 * an entry writes a new bus address into its child. The children are ChildDtm objects in a test
 * frame; the lender hands them out by tag and expects them back by the end of the test. The
 * fixture's Refresh prepares one answer of the container and then lets the list read it, so it
 * comes before a look at the entries.
 */
#include "dtmbaselibrary/communication/LinkedDTMList.h"

#include "dtmbaselibrary/HART/SlaveAddressInfo.h"
#include "testbench/child/ChildDtm.h"
#include "tests/dtmbaselibrary/communication/LendingContainer.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using testbench::ChildDtm;
using testbench::ParameterWrites;
using testing::ElementsAre;
using testing::Eq;

constexpr wchar_t AddressNine[] = L"<BusInformation><SlaveAddress slaveAddress='9'/></BusInformation>";

// The factory that the list is built with. A null result means that the bus category is unknown,
// which the list reports as ProtocolNotSupported as soon as there is a child to read.
std::unique_ptr<CBusInformation> CreateForHart(const std::wstring& busCategory)
{
    return busCategory == L"HART" ? std::make_unique<CSlaveAddressInfo>() : nullptr;
}

// An attribute that is present but empty gives an empty string, while a missing one gives no
// element at all. ElementsAre(L"") therefore asks for the former.
std::vector<std::wstring> Addresses(const std::wstring& document)
{
    return ValuesAt(document, L"//@slaveAddress");
}

class LinkedDTMList : public testing::Test {
protected:
    LinkedDTMList() { list.SetContainerServices(&container); }

    void Refresh(const std::vector<std::wstring>& children, const std::wstring& busCategory = L"HART")
    {
        // Expects exactly one query per refresh, with both tags passed on unchanged.
        EXPECT_CALL(container, GetLinkedDTMs(Eq(L"Head"), Eq(L"Head/1"))).WillOnce(testing::Return(children));
        list.Refresh(L"Head", L"Head/1", busCategory);
    }

    testbench::Frame frame;
    testing::NiceMock<MockContainerServices> container;
    LendingContainer lender{container, frame.Project()};
    // Declared last and so destroyed first. That lets the list give back what it still holds
    // before the lender's destructor checks that nothing is lent, and the lender in turn goes
    // before the project that it refers to.
    CLinkedDTMList list{CreateForHart};
};

TEST_F(LinkedDTMList, ListsTheChildrenThatCanBeRead)
{
    const ChildDtm first(frame, {.address = 3, .tag = L"{TT-1}", .name = L"Thermometer"});
    const ChildDtm mute(frame, {.offersParameters = false});
    const ChildDtm otherBus(frame, {.protocol = testbench::Protocol::Profibus});
    ChildDtm garbled(frame);
    garbled.SetParameters(L"<open");
    // Only two of these five tags become entries. An unknown tag, a child without parameters and
    // one with broken XML are left out without an exception.
    Refresh({first.SystemTag(), L"Nobody", mute.SystemTag(), garbled.SystemTag(), otherBus.SystemTag()});

    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetTag(), L"{TT-1}");
    EXPECT_EQ(list.GetAt(0)->GetName(), L"Thermometer");
    EXPECT_THAT(Addresses(list.GetAt(0)->GetBusInformation()), ElementsAre(L"3"));
    EXPECT_THAT(Addresses(list.GetAt(1)->GetBusInformation()), ElementsAre(L""));
    // With two entries the valid indexes are 0 and 1, so these are the nearest ones outside on
    // either side.
    for (const long index : {-1, 2})
        EXPECT_THAT([&] { list.GetAt(index); }, ThrowsCode(ErrorCode::InvalidIndex));
}

TEST_F(LinkedDTMList, ARefreshNeedsAContainerAndAKnownBusCategory)
{
    const ChildDtm child(frame);
    // With no child to read, the unknown category raises no error.
    Refresh({}, L"Other");
    Refresh({child.SystemTag()});

    list.SetContainerServices(nullptr);
    // Calls the list directly, because the fixture's Refresh would expect a query that a list
    // without a container can't make.
    EXPECT_THAT([&] { list.Refresh({}, {}, L"HART"); }, ThrowsCode(ErrorCode::NotInitialized));
    // The missing container is noticed before the old entries are dropped, so the child from the
    // last refresh is still listed.
    EXPECT_EQ(list.GetCount(), 1);

    list.SetContainerServices(&container);
    EXPECT_THAT([&] { Refresh({child.SystemTag()}, L"Other"); },
                ThrowsCode(ErrorCode::ProtocolNotSupported, Eq(L"Other")));
    // Here the old entries are gone already when the category is rejected, so a failed refresh
    // leaves an empty list.
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(LinkedDTMList, ANewAddressGoesIntoTheChild)
{
    const ChildDtm child(frame, {.address = 3, .tag = L"{TT-1}"});
    Refresh({child.SystemTag()});
    list.GetAt(0)->SetBusInformation(AddressNine);
    // The child's own parameters and the list entry have to agree on the new address, and the
    // write must not disturb the tag.
    EXPECT_THAT(Addresses(child.Parameters()), ElementsAre(L"9"));
    EXPECT_THAT(Addresses(list.GetAt(0)->GetBusInformation()), ElementsAre(L"9"));
    EXPECT_EQ(list.GetAt(0)->GetTag(), L"{TT-1}");
}

TEST_F(LinkedDTMList, AnAddressThatIsNotTakenChangesNothing)
{
    // The child can refuse the write, or accept it and still keep address 3; both count as not
    // accepted. The last two rows have a child that would store the write, but the text holds no
    // HART slave address, so it fails as a format error.
    const struct {
        ParameterWrites writes;
        const wchar_t* text;
        ErrorCode error;
    } cases[] = {
        {ParameterWrites::Refused, AddressNine, ErrorCode::ParametersNotAccepted},
        {ParameterWrites::AcceptedButIgnored, AddressNine, ErrorCode::ParametersNotAccepted},
        {ParameterWrites::Stored, L"<BusInformation><MasterSlaveBus busAddress='9'/></BusInformation>",
         ErrorCode::InvalidXmlFormat},
        {ParameterWrites::Stored, L"<Other/>", ErrorCode::InvalidXmlFormat},
    };
    for (const auto& each : cases) {
        // Traces the index of the row, from 0 to 3.
        SCOPED_TRACE(&each - cases);
        const ChildDtm child(frame, {.address = 3, .parameterWrites = each.writes});
        Refresh({child.SystemTag()});
        EXPECT_THAT([&] { list.GetAt(0)->SetBusInformation(each.text); }, ThrowsCode(each.error));
        EXPECT_THAT(Addresses(child.Parameters()), ElementsAre(L"3"));
        EXPECT_THAT(Addresses(list.GetAt(0)->GetBusInformation()), ElementsAre(L"3"));
    }
}

} // namespace
