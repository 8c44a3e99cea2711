/*
 * Tests the waiter that matches responses to requests, and on top of it the provider that sends
 * requests to a parent and tracks the state of the connection. A scripted parent answers, stays
 * silent or fails as told, and the tests then wait for the response and look at the connection
 * state. The provider has to be initialized before it can connect.
 */
#include "dtmbaselibrary/communication/CommunicationProvider.h"

#include "platform/threading/Thread.h"
#include "testbench/frame/MessageLoop.h"
#include "testbench/parent/ScriptedParent.h"
#include "tests/support/contracts/FakeDTMStatus.h"
#include "tests/support/contracts/MockFdtInterfaceAccess.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using Kind = CRequestRecord::Kind;
using Manner = testbench::ScriptedParent::Manner;

TEST(ResponseWaiter, GivesEachWaitItsOwnAnswerWhicheverComesFirst)
{
    CResponseWaiter waiter;
    for (const wchar_t* id : {L"a", L"b", L"c"})
        waiter.Post({.kind = Kind::Transaction, .invokeId = id, .response = id});
    waiter.RemoveQueued(L"a");

    // Of the posted a, b and c, the first has been removed. Waiting for c passes over b, waiting
    // for a finds nothing, and a record without an ID takes what is left, hence "cb".
    CRequestRecord byId{.invokeId = L"c"}, any, missing{.invokeId = L"a"};
    EXPECT_EQ(waiter.Wait(byId, 0), WaitResult::Answered);
    EXPECT_EQ(waiter.Wait(missing, 0), WaitResult::Timeout);
    EXPECT_EQ(waiter.Wait(any, 0), WaitResult::Answered);
    EXPECT_EQ(byId.response + any.response, L"cb");
}

TEST(ResponseWaiter, HasRoomForOneThreadWhoseWaitEndsWhenItIsDisabled)
{
    CResponseWaiter waiter;
    WaitResult result = WaitResult::Busy;
    // The polling below may hold the single place for a moment, so the thread tries again while it
    // is told Busy.
    const win::Thread thread = win::Thread::Start([&] {
        for (CRequestRecord record; result == WaitResult::Busy;)
            result = waiter.Wait(record, INFINITE);
    });
    CRequestRecord second;
    // Busy shows that the thread is now inside its wait; disabling the waiter earlier wouldn't
    // test how a running wait ends.
    EXPECT_TRUE(testbench::PumpUntil([&] { return waiter.Wait(second, 0) == WaitResult::Busy; }));
    waiter.SetEnabled(false);
    thread.Join();
    EXPECT_EQ(result, WaitResult::Cancelled);
    EXPECT_FALSE(waiter.Post({}));
}

// What the PROFIBUS head doesn't use; its own tests cover the rest.
class CommunicationProvider : public testing::Test {
protected:
    CommunicationProvider()
    {
        status.SetState(DtmState::CommunicationSet, Transition::Forced, {});
        // The parent is read at the time of the call, so a test that resets it makes the provider
        // see a null pointer.
        ON_CALL(access, GetCommunication()).WillByDefault([this] { return com::Ptr<IFdtCommunication>(parent.Get()); });
    }

    ~CommunicationProvider() override
    {
        // The provider goes before the parent it talks to. Messages are then pumped until no COM
        // object holds the module, so one left over fails the test that made it.
        provider.reset();
        parent.Reset();
        EXPECT_TRUE(testbench::PumpUntil([] { return !com::IsModuleLocked(); }));
    }

    // With a timeout of zero the wait takes what has already arrived or reports a timeout at once.
    WaitResult Wait(const std::wstring& invokeId) { return provider->WaitForResponse(invokeId, record, 0); }

    FakeDTMStatus status;
    testing::NiceMock<MockFdtInterfaceAccess> access;
    com::Ptr<testbench::ScriptedParent> parent = com::Make<testbench::ScriptedParent>();
    std::shared_ptr<CCommunicationProvider> provider = std::make_shared<CCommunicationProvider>(status, access);
    CRequestRecord record;
};

TEST_F(CommunicationProvider, RefusesWhatItsStateDoesNotAllow)
{
    const auto connect = [&] { provider->ConnectRequest(L"c", L"", L""); };
    EXPECT_THAT(connect, ThrowsCode(ErrorCode::NotInitialized));
    provider->Initialize(provider);
    EXPECT_THAT([&] { provider->DisconnectRequest(L"d", L""); }, ThrowsCode(ErrorCode::InvalidCommunicationReference));
    EXPECT_THAT([&] { provider->SequenceStart(); }, ThrowsCode(ErrorCode::NotSupported));
    EXPECT_THAT(provider->GetSupportedProtocols(), HasText(L"036D1499"));
    connect();
    // The first connection still stands, so a second request is refused.
    EXPECT_THAT(connect, ThrowsCode(ErrorCode{2402}));

    provider->Abort(L"text");
    EXPECT_EQ(parent->LastRequest('A'), L"text");
    parent.Reset();
    EXPECT_THAT(connect, ThrowsCode(ErrorCode::InvalidCommunicationPointer));
}

TEST_F(CommunicationProvider, ARequestThatTimesOutOrFailsPutsTheConnectionBack)
{
    provider->Initialize(provider);
    // One manner for each request, in order: 1 gets no answer, 2 connects, 3 gets no answer and 4
    // is answered with a communication error.
    parent->Script({Manner::Silent, Manner::Sound, Manner::Silent, Manner::CommunicationError});
    provider->ConnectRequest(L"1", L"", L"");
    EXPECT_EQ(provider->GetConnectionState(), ConnectionState::Connecting);
    EXPECT_EQ(Wait(L"1"), WaitResult::Timeout);
    EXPECT_EQ(provider->GetConnectionState(), ConnectionState::NotConnected);
    // The answer to request 1 comes after its timeout and must not bring the connection up any
    // more.
    parent->AnswerHeld();
    EXPECT_EQ(provider->GetConnectionState(), ConnectionState::NotConnected);

    provider->ConnectRequest(L"2", L"", L"");
    // Both ways of failing to disconnect lead back to Connected. The error reply to 4 still counts
    // as Answered, since the wait reports that a response came and not what it says.
    for (const auto& [id, result] : {std::pair{L"3", WaitResult::Timeout}, {L"4", WaitResult::Answered}}) {
        provider->DisconnectRequest(id, L"");
        EXPECT_EQ(Wait(id), result);
        EXPECT_EQ(provider->GetConnectionState(), ConnectionState::Connected);
    }
}

TEST_F(CommunicationProvider, KeepsTheParentsVersionAndARequestThatIsToStayPending)
{
    provider->Initialize(provider);
    provider->ConnectRequest(L"c", L"", L"");
    // The ID belongs to no open request, yet the version is taken from the document, whose
    // elements are under a prefix of their own.
    provider->OnConnectResponseWithVersion(L"other",
                                           L"<FDT xmlns:i='x-schema:DTMInformationSchema.xml'><i:FDTVersion major='1' "
                                           L"minor='2' release='2' build='0'/></FDT>",
                                           L"");
    EXPECT_EQ(provider->GetParentVersion(), (SchemaVersion{1, 2, 2, 0}));

    parent->Script({Manner::Silent});
    // The request outlives both a timeout and its first answer, so a second response under the
    // same ID is still delivered.
    provider->TransactionRequest(L"t", L"", KeepPending::Yes);
    for (const wchar_t* response : {L"first", L"second"}) {
        EXPECT_EQ(Wait(L"t"), WaitResult::Timeout);
        provider->OnTransactionResponse(L"t", response);
        EXPECT_EQ(Wait(L"t"), WaitResult::Answered);
        EXPECT_EQ(record.response, response);
    }
}

} // namespace
