#include "VormoDTMCommon/profibus_head/VormoGatewayBase.h"

#include "testbench/child/ChildDtm.h"
#include "testbench/parent/ScriptedParent.h"
#include "testbench/plant/Plant.h"
#include "tests/support/devices/AnswerMatchers.h"
#include "tests/support/devices/InProcessDtm.h"
#include "tests/support/devices/ReleaseWhileGoingOnline.h"
#include "tests/support/foundation/Matchers.h"
#include "tests/support/system/LeftoverCheck.h"

namespace testbench {
namespace {

using Manner = ScriptedParent::Manner;
using testing::ElementsAre;
using testing::IsEmpty;

const Bytes Data{0xCA, 0xFE};

// A read answer with one hexadecimal digit too many, which no conversion takes.
std::wstring WithAnOddDigit(std::wstring response)
{
    const std::wstring attribute = L"byteArray='";
    if (const size_t start = response.find(attribute); start != std::wstring::npos)
        response.insert(response.find(L'\'', start + attribute.size()), L"0");
    return response;
}

// The sink thread of each head is one more of the few apartments that Wine lets a process hand out objects from, ended
// ones included (see ApartmentThread), so this program can't run these tests many times over. Each head must leave
// nothing else behind: no thread, no entry of the global interface table.
struct LeavesNothingBehind {
    LeftoverCheck leftovers{{}};
};

class ProfibusHeadDtm : public LeavesNothingBehind, public InProcessDtm<profibus_head::VormoGatewayBase> {
protected:
    ProfibusHeadDtm()
    {
        parent->Head().Plug(5, 3);
        LinkBelow(dtm, parent.Get(), 12);
    }

    void Connect()
    {
        ASSERT_THAT(child.Connect(), IsResponse());
        parent->TakeTraffic();
        clock.TakeMillisecondsSlept();
    }

    Answer Echo() { return child.Command(hart_command::Echo, Data); }

    void ExpectTraffic(const std::string& traffic, int pauses)
    {
        EXPECT_EQ(parent->TakeTraffic(), traffic);
        EXPECT_EQ(clock.TakeMillisecondsSlept(), pauses * 300);
    }

    // The states that the DTM has told the frame of since the last call.
    std::vector<std::wstring> TakeStates()
    {
        std::vector<std::wstring> states;
        for (const FrameCall& call : frame.Calls(Call::OnStateTransition))
            states.push_back(NewStateOf(call));
        frame.ClearCalls();
        return states;
    }

    // Returns once the parent holds the answer to the first request that the begun one sends it.
    Request Hold(const std::function<Request()>& begin)
    {
        parent->Script({Manner::Silent});
        const Request request = begin();
        EXPECT_TRUE(PumpUntil([&] { return parent->IsHolding(); }));
        return request;
    }

    Request HoldACommand()
    {
        return Hold([&] { return child.BeginCommand(hart_command::Echo, Data); });
    }

    void EndEveryRequestThatMeetsTheParentsAbort();

    // Once the frame has heard that it may: the release is accepted, the frame heard so as often as it asked, and the
    // parent keeps no connection of the head's.
    void ExpectReleased(size_t signals)
    {
        EXPECT_TRUE(dtm.ReleaseCommunication());
        PumpPending();
        EXPECT_EQ(frame.Count(Call::OnPreparedToReleaseCommunication), signals);
        EXPECT_EQ(dtm.State(), L"Configured");
        EXPECT_EQ(parent->OpenConnections(), 0U);
    }

    com::Ptr<ScriptedParent> parent = com::Make<ScriptedParent>();
    ChildDtm child{frame, dtm.Channel(ChannelName(5, 3))};
    ChildDtm sibling{frame, dtm.Channel(ChannelName(5, 3))};
};

TEST_F(ProfibusHeadDtm, HoldsOneConnectionToItsParentFromTheFirstChildToTheLast)
{
    EXPECT_THAT(child.Connect(), IsResponse());
    ExpectTraffic("CWR", 1);
    EXPECT_THAT(ValuesAt(parent->LastRequest('C'), L"//ConnectRequest/@*"), ElementsAre(L"0", L"12"));
    EXPECT_THAT(ValuesAt(parent->LastRequest('W'), L"//@*"), ElementsAre(L"5", L"4", L"parent-1", L"00050280000082"));

    EXPECT_THAT(Echo(), CarriesData(Data));
    EXPECT_EQ(ValueOf(parent->LastRequest('W'), L"//@byteArray"), L"000582A107123456C802CAFEAA");
    EXPECT_THAT(sibling.Connect(), IsResponse());
    EXPECT_THAT(child.Disconnect(), IsResponse());
    ExpectTraffic("WRWR", 0);
    EXPECT_EQ(dtm.State(), L"Online");

    EXPECT_THAT(sibling.Disconnect(), IsResponse());
    ExpectTraffic("D", 0);
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
}

TEST_F(ProfibusHeadDtm, PollsTheHeadAndStartsOverAfterABadAnswer)
{
    const struct {
        Fault fault;
        int times;
        const char* traffic;
        int pauses;
    } cases[] = {
        {Fault::HeadBusy, 2, "WRRR", 2},
        {Fault::HeadNoAnswerYet, 9, "WRRRRRRRRRR", 0},
        {Fault::HeadBusy, 10, "WRRRRRRRRRRDCWR", 12},
        {Fault::HeadError, 1, "WRDCWR", 2},
        {Fault::BadCheckByte, 1, "WRDCWR", 2},
        {Fault::CountPastEnd, 1, "WRDCWR", 2},
        {Fault::CommunicationStatus, 1, "WRDCWR", 2},
    };
    Connect();
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.fault);
        parent->Head().FailNext(expected.fault, expected.times);
        EXPECT_THAT(Echo(), CarriesData(Data));
        ExpectTraffic(expected.traffic, expected.pauses);
    }
    EXPECT_EQ(log.Count(LogLevel::Trace, L"Exceeded retries"), 1U);
    EXPECT_EQ(log.Count(LogLevel::Error, L"There is an error in the following response: 00"), 1U);
}

TEST_F(ProfibusHeadDtm, ClosesTheChildsConnectionAfterFiveFailedAttempts)
{
    Connect();
    parent->Head().FailNext(Fault::CommunicationStatus, Always);
    child.BeginCommand(1);
    ASSERT_TRUE(child.WaitForAbort());
    ExpectTraffic("WRDCWRDCWRDCWRDCWRD", 9);
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
}

TEST_F(ProfibusHeadDtm, TheLastChildLeavesCleanlyAfterItsSiblingsConnectionWasClosed)
{
    Connect();
    ASSERT_THAT(sibling.Connect(), IsResponse());
    parent->Head().FailNext(Fault::CommunicationStatus, Always);
    child.BeginCommand(1);
    ASSERT_TRUE(child.WaitForAbort());
    parent->TakeTraffic();
    clock.TakeMillisecondsSlept();

    EXPECT_THAT(sibling.Disconnect(), IsResponse());
    ExpectTraffic("", 0);
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
}

TEST_F(ProfibusHeadDtm, AParentThatFailsOneRequestCostsOneAttempt)
{
    const std::pair<Manner, const wchar_t*> cases[] = {
        {Manner::Refuse, L"567 Request denied"},
        {Manner::Fail, L"549 "},
        {Manner::Rubbish, L"526 "},
        {Manner::ErrorCode, L"564 "},
        {Manner::CommunicationError, L"563 "},
    };
    Connect();
    for (const auto& [manner, error] : cases) {
        parent->Script({manner});
        EXPECT_THAT(Echo(), CarriesData(Data));
        ExpectTraffic("WDCWR", 2);
        EXPECT_EQ(log.Count(LogLevel::Error, L"Error writing: " + std::wstring(error)), 1U);
    }
}

TEST_F(ProfibusHeadDtm, ACommandGoesOnWhereTheParentKeepsTheConnectionBetweenTwoAttempts)
{
    Connect();
    parent->Script({Manner::Refuse, Manner::CommunicationError});
    EXPECT_THAT(Echo(), CarriesData(Data));
    ExpectTraffic("WDWR", 1);
    EXPECT_EQ(dtm.State(), L"Online");
}

TEST_F(ProfibusHeadDtm, AConnectThatTheParentSpoilsLeavesTheDtmOffline)
{
    for (const Manner manner :
         {Manner::Refuse, Manner::Fail, Manner::Rubbish, Manner::RubbishVersion, Manner::CommunicationError}) {
        SCOPED_TRACE(int(manner));
        parent->Script({manner});
        EXPECT_THAT(child.Connect(), IsCommunicationError(L"noConnection"));
        EXPECT_EQ(dtm.State(), L"CommunicationSet");
    }
    parent->SetReference(L"00000000-0000-0000-0000-000000000000");
    EXPECT_THAT(child.Connect(), IsCommunicationError(L"noConnection"));
    parent->SetReference(L"parent-2");
    parent->TakeTraffic();
    // The connection to the parent ends with the last child that could have used it.
    parent->Head().FailNext(Fault::ShortIdentity);
    EXPECT_THAT(child.Connect(), IsCommunicationError(L"noConnection"));
    EXPECT_EQ(parent->TakeTraffic(), "CWRD");
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
    EXPECT_THAT(child.Connect(), IsResponse());
}

TEST_F(ProfibusHeadDtm, AConnectOrAScanThatCantReadTheInstrumentEndsTheConnectionToTheParent)
{
    parent->Spoil(WithAnOddDigit);
    EXPECT_THAT(child.Connect(), IsCommunicationError(L"unknownError"));
    EXPECT_EQ(parent->TakeTraffic(), "CWRD");
    EXPECT_THAT(TakeStates(), ElementsAre(L"goingOnline", L"online", L"goingOffline", L"communicationSet"));

    EXPECT_EQ(dtm.Scan(ChannelName(5, 3)), L"");
    EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"Channel scan operation failed"));
    EXPECT_EQ(parent->TakeTraffic(), "CDCWRD");
    EXPECT_THAT(TakeStates(), ElementsAre(L"goingOnline", L"online", L"goingOffline", L"communicationSet",
                                          L"goingOnline", L"online", L"goingOffline", L"communicationSet"));

    parent->Spoil({});
    EXPECT_THAT(child.Connect(), IsResponse());
    EXPECT_EQ(dtm.State(), L"Online");
}

TEST_F(ProfibusHeadDtm, TheLastChildIsAnsweredAndTheDtmGoesOfflineWhateverTheParentDoesWithTheDisconnect)
{
    const struct {
        Manner manner;
        const char* traffic;
        std::vector<std::wstring> states;
    } cases[] = {
        {Manner::CommunicationError, "DA", {L"goingOffline", L"communicationSet"}},
        {Manner::Refuse, "DA", {L"goingOffline", L"communicationSet"}},
        {Manner::Fail, "DA", {L"goingOffline", L"communicationSet"}},
        {Manner::Rubbish, "DA", {L"goingOffline", L"communicationSet"}},
        {Manner::ErrorCode, "D", {L"goingOffline", L"communicationSet"}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(int(expected.manner));
        Connect();
        TakeStates();
        parent->Script({expected.manner});
        const Answer answer = child.Disconnect();
        EXPECT_THAT(answer, IsResponse());
        EXPECT_THAT(answer.document, HasText(L"FDTHARTCommunicationSchema"));
        EXPECT_EQ(parent->TakeTraffic(), expected.traffic);
        EXPECT_EQ(TakeStates(), expected.states);
        EXPECT_EQ(log.Count(LogLevel::Error, L"Disconnect failed."), &expected - cases + 1U);
    }
}

TEST_F(ProfibusHeadDtm, DataThatFitsNoFrameIsNotSent)
{
    Connect();
    EXPECT_THAT(child.Command(hart_command::Echo, Bytes(256)), IsCommunicationError(L"unknownError"));
    ExpectTraffic("", 0);
}

TEST_F(ProfibusHeadDtm, TheParentsAbortReachesEveryChildAndEndsTheWait)
{
    Connect();
    ASSERT_THAT(sibling.Connect(), IsResponse());
    parent->AbortConnection(L"somebody else's");
    const Request held = HoldACommand();
    parent->AnswerHeld();
    EXPECT_THAT(child.Await(held), CarriesData(Data));

    HoldACommand();
    parent->AbortConnection();
    EXPECT_TRUE(child.WaitForAbort() && sibling.WaitForAbort());
    EXPECT_EQ(dtm.State(), L"CommunicationSet");

    Connect();
    parent->Script({Manner::Abort});
    child.BeginCommand(1);
    EXPECT_TRUE(PumpUntil([&] { return child.Aborts().size() == 2; }));
    Connect();
    EXPECT_THAT(Echo(), CarriesData(Data));
    EXPECT_THAT(child.StrayAnswers(), IsEmpty());
}

TEST_F(ProfibusHeadDtm, TheLastChildsAbortIsPassedOnWithTheReferenceEscaped)
{
    parent->SetReference(L"it's <1>");
    Connect();
    HoldACommand();
    child.Abort();
    EXPECT_EQ(ValueOf(parent->LastRequest('A'), L"/FDT/Abort/@communicationReference"), L"it's <1>");
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
    Connect();
}

TEST_F(ProfibusHeadDtm, AnAbortBetweenTwoAttemptsLeavesNoConnectionBehind)
{
    Connect();
    parent->Script({Manner::Refuse, Manner::Sound, Manner::Silent});
    child.BeginCommand(1);
    ASSERT_TRUE(PumpUntil([&] { return parent->IsHolding(); }));
    child.Abort();
    parent->AnswerHeld();
    EXPECT_THAT(sibling.Connect(), IsResponse());
    EXPECT_EQ(parent->TakeTraffic(), "WDCWRDCWR");
}

TEST_F(ProfibusHeadDtm, IsReleasedAndLinkedAgainWhileItsParentStaysSilent)
{
    const Request connect = Hold([&] { return child.BeginConnect(); });
    dtm.StopCommunication();
    EXPECT_THAT(child.Await(connect), IsCommunicationError(L"noConnection"));
    parent->AnswerHeld();
    EXPECT_EQ(dtm.State(), L"Configured");

    LinkBelow(dtm, parent.Get(), 13);
    Connect();
    EXPECT_EQ(ValueOf(parent->LastRequest('C'), L"//@busAddress"), L"13");
    HoldACommand();
    dtm.Close();
    EXPECT_EQ(parent->TakeTraffic(), "WA");
    parent->AbortConnection(); // reaches a sink whose DTM is gone
}

// A request still queued may be dropped, so a child is told of the end of its connection after its last answer.
TEST_F(ProfibusHeadDtm, AReleaseTellsTheChildrenThatTheirConnectionsHaveEnded)
{
    Connect();
    const Request held = HoldACommand();
    child.BeginCommand(hart_command::Echo, Data);
    dtm.StopCommunication();
    EXPECT_FALSE(child.Await(held).Ok());
    EXPECT_TRUE(PumpUntil([&] { return !child.Aborts().empty(); }));
    EXPECT_THAT(child.Aborts(), ElementsAre(child.Reference()));
    EXPECT_THAT(child.StrayAnswers(), IsEmpty());
}

TEST_F(ProfibusHeadDtm, AScanTestsTheConnectionAndThenIdentifies)
{
    EXPECT_EQ(ValueOf(dtm.Scan(ChannelName(5, 3)).value(), L"//@hartident:manufacturerIdentificationCode"), L"225");
    ExpectTraffic("CDCWRD", 2);
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
    EXPECT_THAT(dtm.Scan(ChannelName(5, 4)).value(), HasText(L"no device to add"));

    parent->Script({Manner::Refuse});
    EXPECT_EQ(dtm.Scan(ChannelName(5, 3)), L"");
    EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"Channel scan operation failed"));
}

// The head is online exactly while a child holds a connection and the connection to the parent stands.
TEST_F(ProfibusHeadDtm, AConnectWhoseParentAbortsRightAfterItsAnswerFails)
{
    const struct {
        std::initializer_list<Manner> script; // connect, write, read
        const char* traffic;
    } cases[] = {
        {{Manner::Sound, Manner::Sound, Manner::AnswerThenAbort}, "CWRa"},
        {{Manner::Sound, Manner::AnswerThenAbort}, "CWa"},
        {{Manner::AnswerThenAbort}, "Ca"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.traffic);
        parent->Script(expected.script);
        EXPECT_THAT(child.Connect(), IsCommunicationError(L"noConnection"));
        EXPECT_EQ(dtm.State(), L"CommunicationSet");
        EXPECT_EQ(parent->TakeTraffic(), expected.traffic);
    }
    Connect();
    EXPECT_THAT(child.Disconnect(), IsResponse());
    EXPECT_EQ(parent->TakeTraffic(), "D");
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
}

// The frame may call back while it hears that the head went offline, and wait there for another child's connect.
TEST_F(ProfibusHeadDtm, AChildConnectsWhileTheFrameHearsOfTheLastAbort)
{
    Connect();
    std::optional<Answer> connect;
    ULONGLONG took = 0;
    frame.OnCall(Call::OnStateTransition, [&](const FrameCall& call) {
        if (connect || NewStateOf(call) != L"communicationSet")
            return;
        const ULONGLONG start = GetTickCount64();
        connect = sibling.Connect();
        took = GetTickCount64() - start;
    });
    child.Abort();
    frame.Behave();
    ASSERT_TRUE(connect);
    EXPECT_THAT(*connect, IsResponse());
    EXPECT_LT(took, 2000U);
    EXPECT_EQ(dtm.State(), L"Online");
    EXPECT_THAT(sibling.Command(hart_command::Echo, Data), CarriesData(Data));
    EXPECT_EQ(dtm.State(), L"Online");
    EXPECT_THAT(sibling.Aborts(), IsEmpty());
}

// There the frame prepares to release the communication while it hears that the head goes online again. It releases
// the communication as soon as it hears that it may, and finds the head offline.
TEST_F(ProfibusHeadDtm, AReleaseWhileTheFrameHearsThatTheHeadGoesOnlineAgainLeavesItOffline)
{
    Connect();
    EXPECT_EQ(ReleaseWhileGoingOnlineAgain(frame, dtm, child, sibling), true);
    EXPECT_EQ(dtm.State(), L"Configured");
    EXPECT_EQ(parent->OpenConnections(), 0U);
}

// The same, with a third child's connect queued behind the command that the aborting child had under way: the frame's
// connect runs after it, while the frame still waits inside the notice.
TEST_F(ProfibusHeadDtm, AChildConnectsWhileTheFrameHearsOfTheLastAbortWithAnotherJobQueued)
{
    ChildDtm stranger{frame, dtm.Channel(ChannelName(5, 3))};
    Connect();
    const Request held = HoldACommand();
    const Request queued = stranger.BeginConnect();
    std::optional<Answer> connect;
    frame.OnCall(Call::OnStateTransition, [&](const FrameCall& call) {
        if (connect || NewStateOf(call) != L"communicationSet")
            return;
        connect = sibling.Connect(std::chrono::seconds(2));
    });
    child.Abort();
    frame.Behave();
    ASSERT_TRUE(connect);
    EXPECT_THAT(*connect, IsResponse());
    EXPECT_THAT(stranger.Await(queued), IsResponse());
    EXPECT_FALSE(child.Await(held).Ok());
    EXPECT_EQ(dtm.State(), L"Online");
    EXPECT_THAT(sibling.Command(hart_command::Echo, Data), CarriesData(Data));
}

// There the decision after the newcomer's disconnect is made on the frame's thread, which must not wait for the
// parent: it ends the connection with an abort.
TEST_F(ProfibusHeadDtm, AChildThatComesAndGoesWhileTheFrameHearsOfTheLastAbortLeavesNoConnectionToTheParent)
{
    Connect();
    bool came = false;
    frame.OnCall(Call::OnStateTransition, [&](const FrameCall& call) {
        if (came || NewStateOf(call) != L"communicationSet")
            return;
        came = true;
        EXPECT_THAT(sibling.Connect(), IsResponse());
        parent->Script({Manner::Silent});
        EXPECT_THAT(sibling.Disconnect(), IsResponse());
    });
    child.Abort();
    frame.Behave();
    ASSERT_TRUE(came);
    EXPECT_EQ(parent->TakeTraffic(), "ACWRA");
    EXPECT_FALSE(parent->IsHolding());
    EXPECT_EQ(parent->OpenConnections(), 0U);
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
}

TEST_F(ProfibusHeadDtm, AnAbortBeforeTheConnectIsAnsweredEndsTheConnect)
{
    parent->Script({Manner::Abort});
    EXPECT_THAT(child.Connect(), IsCommunicationError(L"noConnection"));
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
    parent->TakeTraffic();
    EXPECT_THAT(child.Connect(), IsResponse());
    EXPECT_EQ(parent->TakeTraffic(), "CWR");
    EXPECT_EQ(dtm.State(), L"Online");
}

// The frame hears why the head went offline: the parent's abort, with or without a child connected or a connect under
// way, is told with the abort's error; the head sends nothing back for a connection that the parent has ended.
TEST_F(ProfibusHeadDtm, TheParentsAbortIsToldWithTheStateAsAnAbort)
{
    enum class While { ChildConnected, ConnectUnderWay };
    for (const While when : {While::ChildConnected, While::ConnectUnderWay}) {
        SCOPED_TRACE(static_cast<int>(when));
        std::optional<Request> connect;
        if (when == While::ChildConnected)
            Connect();
        else
            connect = Hold([&] { return child.BeginConnect(); });
        frame.ClearCalls();
        parent->AbortConnection();
        if (connect) {
            EXPECT_THAT(child.Await(*connect), IsCommunicationError(L"noConnection"));
        } else {
            EXPECT_TRUE(child.WaitForAbort());
        }
        ASSERT_TRUE(PumpUntil([&] { return dtm.State() == L"CommunicationSet"; }));
        const std::vector<FrameCall> calls = frame.Calls(Call::OnStateTransition);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(NewStateOf(calls.back()), L"communicationSet");
        EXPECT_THAT(calls.back().arguments.back(), HasText(L"communicationError=\"abort\""));
        EXPECT_EQ(parent->TakeTraffic(), when == While::ChildConnected ? "a" : "Ca");
        EXPECT_EQ(parent->OpenConnections(), 0U);
        Connect();
        EXPECT_THAT(child.Disconnect(), IsResponse());
        parent->TakeTraffic();
    }
}

// A disconnect that has been carried out is answered, whatever becomes of the connection to the parent meanwhile.
TEST_F(ProfibusHeadDtm, TheLastChildIsAnsweredAlsoWhenTheParentAbortsInPlaceOfItsDisconnect)
{
    Connect();
    parent->Script({Manner::Abort});
    EXPECT_THAT(child.Disconnect(), IsResponse());
    EXPECT_THAT(child.Aborts(), IsEmpty());
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
    EXPECT_EQ(parent->TakeTraffic(), "Da");
    Connect();
}

// A child may still hold a connection while the connection to the parent is down, and the DTM is offline. A frame
// may then release the communication without preparing for it, and the child hears that its connection has ended.
TEST_F(ProfibusHeadDtm, AReleaseWithoutPreparationTellsTheChildrenThatTheirConnectionsHaveEnded)
{
    Connect();
    parent->Script({Manner::Sound, Manner::Refuse});
    EXPECT_EQ(dtm.Scan(ChannelName(5, 3)), L"");
    EXPECT_EQ(parent->TakeTraffic(), "DC");
    ASSERT_EQ(dtm.State(), L"CommunicationSet");

    EXPECT_TRUE(dtm.ReleaseCommunication());
    EXPECT_TRUE(PumpUntil([&] { return !child.Aborts().empty(); }));
    EXPECT_THAT(child.Aborts(), ElementsAre(child.Reference()));
}

// A connect that the head gave up may still be answered; the connection that the parent opened for it is ended.
TEST_F(ProfibusHeadDtm, AConnectionThatTheParentOpensForAConnectGivenUpIsEnded)
{
    parent->KeepConnectionsApart();
    const Request connect = Hold([&] { return child.BeginConnect(); });
    dtm.StopCommunication();
    EXPECT_THAT(child.Await(connect), IsCommunicationError(L"noConnection"));
    parent->AnswerHeld();
    EXPECT_TRUE(PumpUntil([&] { return parent->OpenConnections() == 0; }));
}

// The abort of a connection that ended long ago says nothing about the connect that waits for its answer.
TEST_F(ProfibusHeadDtm, ALateAbortOfAnEarlierConnectionLeavesAPendingConnectAlone)
{
    parent->KeepConnectionsApart();
    for (int round = 0; round < 2; ++round) {
        Connect();
        EXPECT_THAT(child.Disconnect(), IsResponse());
    }
    const Request connect = Hold([&] { return child.BeginConnect(); });
    parent->AbortConnection(L"parent-1");
    parent->AnswerHeld();
    EXPECT_THAT(child.Await(connect), IsResponse());
    EXPECT_EQ(dtm.State(), L"Online");
    EXPECT_EQ(parent->OpenConnections(), 1U);
}

// An abort of the last connection may be of the connect under way, when the parent gives every connection the same
// reference; the connect fails, and should the parent answer it after all, the connection that it opened is ended.
TEST_F(ProfibusHeadDtm, AnAbortOfTheLastConnectionEndsAPendingConnect)
{
    parent->KeepConnectionsApart();
    Connect();
    EXPECT_THAT(child.Disconnect(), IsResponse());
    const Request connect = Hold([&] { return child.BeginConnect(); });
    parent->AbortConnection(L"parent-1");
    EXPECT_THAT(child.Await(connect), IsCommunicationError(L"noConnection"));
    parent->AnswerHeld();
    EXPECT_TRUE(PumpUntil([&] { return parent->OpenConnections() == 0; }));
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
    Connect();
}

// The parent may answer a connect that the head has given up while the next connect waits for its answer, and give
// both the same reference. Ending the connection that the late answer opened would then end the one under way, which
// the parent would never answer: it is ended once the connect under way has its answer, and only when that is another.
TEST_F(ProfibusHeadDtm, ALateAnswerToAConnectGivenUpLeavesTheConnectUnderWayAlone)
{
    for (const bool apart : {false, true}) {
        SCOPED_TRACE(apart ? "connections apart" : "one reference");
        if (apart)
            parent->KeepConnectionsApart();
        ChildDtm first{frame, dtm.Channel(ChannelName(5, 3))};
        ChildDtm second{frame, dtm.Channel(ChannelName(5, 3))};
        const Request givenUp = Hold([&] { return first.BeginConnect(); });
        parent->AbortConnection(L"somebody else's");
        EXPECT_THAT(first.Await(givenUp), IsCommunicationError(L"noConnection"));
        const std::function<void()> lateAnswer = parent->TakeHeld();
        const Request connect = Hold([&] { return second.BeginConnect(); });
        parent->SetReference(L"parent-1");
        lateAnswer();
        parent->SetReference(apart ? L"parent-2" : L"parent-1");
        parent->AnswerHeld();

        EXPECT_THAT(second.Await(connect, std::chrono::seconds(5)), IsResponse());
        EXPECT_EQ(dtm.State(), L"Online");
        EXPECT_TRUE(PumpUntil([&] { return parent->OpenConnections() == 1; }));
        EXPECT_THAT(second.Command(hart_command::Echo, Data), CarriesData(Data));
        EXPECT_THAT(second.Disconnect(), IsResponse());
        EXPECT_EQ(parent->OpenConnections(), 0U);
        EXPECT_EQ(dtm.State(), L"CommunicationSet");
        EXPECT_THAT(first.StrayAnswers(), IsEmpty());
        EXPECT_THAT(second.StrayAnswers(), IsEmpty());
        parent->TakeTraffic();
        if (HasFailure())
            break;
    }
    Connect();
}

// A connect under way holds the connection to the parent as a listed connection does.
TEST_F(ProfibusHeadDtm, ASiblingsAbortLeavesANewcomersConnectAlone)
{
    Connect();
    const Request connect = Hold([&] { return sibling.BeginConnect(); });
    child.Abort();
    EXPECT_EQ(dtm.State(), L"Online");
    parent->AnswerHeld();
    EXPECT_THAT(sibling.Await(connect), IsResponse());
    EXPECT_EQ(dtm.State(), L"Online");
    EXPECT_EQ(parent->TakeTraffic(), "WR");

    EXPECT_THAT(sibling.Disconnect(), IsResponse());
    EXPECT_EQ(parent->TakeTraffic(), "D");
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
}

// The parent answers the read of a newcomer's identify and aborts a little later in each round, while another child is
// connected. However the two meet, the newcomer's connect fails, or succeeds and its connection ends with an abort
// notice: no connection outlives the connection to the parent.
TEST_F(ProfibusHeadDtm, AConnectAnsweredWhileTheParentAbortsEndsWithTheConnectionToTheParent)
{
    constexpr int Rounds = 40;
    for (int round = 0; round < Rounds; ++round) {
        const std::chrono::microseconds delay(50 * round);
        SCOPED_TRACE(testing::Message() << "the abort " << delay.count() << " us after the answer");
        ChildDtm other{frame, dtm.Channel(ChannelName(5, 3))};
        ChildDtm newcomer{frame, dtm.Channel(ChannelName(5, 3))};
        ASSERT_THAT(other.Connect(), IsResponse());
        parent->Script({Manner::Sound, Manner::Silent});
        const Request connect = newcomer.BeginConnect();
        ASSERT_TRUE(PumpUntil([&] { return parent->IsHolding(); }));
        parent->AnswerHeld();
        for (const auto end = std::chrono::steady_clock::now() + delay; std::chrono::steady_clock::now() < end;) {
        }
        parent->AbortConnection();
        const bool connected = newcomer.Await(connect).Ok();
        EXPECT_TRUE(other.WaitForAbort());
        if (connected) {
            EXPECT_TRUE(newcomer.WaitForAbort(std::chrono::seconds(1)));
        }
        EXPECT_TRUE(PumpUntil([&] { return dtm.State() == L"CommunicationSet"; }));
        EXPECT_EQ(parent->OpenConnections(), 0U);
        parent->TakeTraffic();
        if (HasFailure())
            break;
    }
}

// A scan that lost its way to the bus has failed, also when the connection to the parent still stands; only an
// instrument that doesn't answer is no device.
TEST_F(ProfibusHeadDtm, AScanThatLosesTheConnectionToTheParentFails)
{
    for (const Manner fault :
         {Manner::Abort, Manner::Refuse, Manner::Fail, Manner::CommunicationError, Manner::Rubbish}) {
        for (const int request : {4, 5}) { // the identify's write, and its read
            SCOPED_TRACE(testing::Message() << "manner " << static_cast<int>(fault) << " on request " << request);
            for (int sound = 1; sound < request; ++sound)
                parent->Script({Manner::Sound});
            parent->Script({fault});
            EXPECT_EQ(dtm.Scan(ChannelName(5, 3)), L"");
            EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"Channel scan operation failed"));
            frame.ClearCalls();
            EXPECT_EQ(dtm.State(), L"CommunicationSet");
        }
    }
    EXPECT_EQ(ValueOf(dtm.Scan(ChannelName(5, 3)).value(), L"//@hartident:manufacturerIdentificationCode"), L"225");
}

// A DPV1 error is the head's own answer, carried by a parent whose connection stands: the way to the bus held, and
// the channel has nothing to add.
TEST_F(ProfibusHeadDtm, AScanThatTheHeadRefusesWithADpv1ErrorFindsNoDevice)
{
    for (const int request : {4, 5}) { // the identify's write, and its read
        SCOPED_TRACE(request);
        for (int sound = 1; sound < request; ++sound)
            parent->Script({Manner::Sound});
        parent->Script({Manner::ErrorCode});
        EXPECT_THAT(dtm.Scan(ChannelName(5, 3)).value_or(L"failed"), HasText(L"no device to add"));
        EXPECT_THAT(frame.ErrorMessages(), IsEmpty());
        frame.ClearCalls();
        EXPECT_EQ(dtm.State(), L"CommunicationSet");
        EXPECT_EQ(parent->OpenConnections(), 0U);
    }
}

// The head's last answer tells the scan all that it needs: an abort right after it changes nothing.
TEST_F(ProfibusHeadDtm, AScanWhoseParentAbortsRightAfterTheHeadsLastAnswerTellsWhatTheHeadSaid)
{
    const auto script = {Manner::Sound, Manner::Sound, Manner::Sound, Manner::Sound, Manner::AnswerThenAbort};
    parent->Script(script);
    EXPECT_THAT(dtm.Scan(ChannelName(5, 4)).value(), HasText(L"no device to add"));
    EXPECT_EQ(parent->TakeTraffic(), "CDCWRa");
    parent->Script(script);
    EXPECT_EQ(ValueOf(dtm.Scan(ChannelName(5, 3)).value(), L"//@hartident:manufacturerIdentificationCode"), L"225");
    EXPECT_THAT(frame.ErrorMessages(), IsEmpty());
}

TEST_F(ProfibusHeadDtm, AScanDuringWhichTheDtmIsReleasedFails)
{
    parent->Script({Manner::Sound, Manner::Sound, Manner::Sound, Manner::Silent});
    const std::optional<std::wstring> scan = dtm.BeginScan(ChannelName(5, 3));
    ASSERT_TRUE(scan);
    ASSERT_TRUE(PumpUntil([&] { return parent->IsHolding(); }));
    dtm.StopCommunication();
    EXPECT_EQ(frame.WaitForScan(*scan), L"");
    EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"Channel scan operation failed"));
}

TEST_F(ProfibusHeadDtm, ASiblingsAbortDuringAScanLeavesTheScanAlone)
{
    Connect();
    bool aborted = false;
    parent->Spoil([&](std::wstring response) {
        if (!std::exchange(aborted, true))
            child.Abort();
        return response;
    });
    EXPECT_EQ(ValueOf(dtm.Scan(ChannelName(5, 3)).value(), L"//@hartident:manufacturerIdentificationCode"), L"225");
    EXPECT_TRUE(aborted);
    EXPECT_THAT(frame.ErrorMessages(), IsEmpty());
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
}

// The parent aborts while it holds the answer to a request of a scan, of a command that its child aborts too, or of
// the last child's disconnect that a newcomer's connect waits behind. Each request ends once, the head ends up offline
// with no connection to the parent left open, and the next child connects: with a parent that gives every connection
// the same reference, and with one that gives each its own.
TEST_F(ProfibusHeadDtm, EveryRequestThatMeetsTheParentsAbortEndsOnce)
{
    for (const bool apart : {false, true}) {
        SCOPED_TRACE(apart ? "connections apart" : "one reference");
        if (apart)
            parent->KeepConnectionsApart();
        EndEveryRequestThatMeetsTheParentsAbort();
        if (HasFailure())
            break;
    }
}

void ProfibusHeadDtm::EndEveryRequestThatMeetsTheParentsAbort()
{
    enum class Held {
        ScansSecondConnect,
        CommandAbortedByItsChildFirst,
        CommandAbortedByItsChildAfter,
        LastDisconnect
    };
    const struct {
        Held held;
        const char* traffic;
    } cases[] = {
        {Held::ScansSecondConnect, "CDCa"},
        {Held::CommandAbortedByItsChildFirst, "Wa"},
        {Held::CommandAbortedByItsChildAfter, "Wa"},
        {Held::LastDisconnect, "DaCWRWRD"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.traffic);
        ChildDtm first{frame, dtm.Channel(ChannelName(5, 3))};
        ChildDtm second{frame, dtm.Channel(ChannelName(5, 3))};
        switch (expected.held) {
        case Held::ScansSecondConnect: {
            parent->Script({Manner::Sound, Manner::Sound, Manner::Silent});
            const std::optional<std::wstring> scan = dtm.BeginScan(ChannelName(5, 3));
            ASSERT_TRUE(scan);
            ASSERT_TRUE(PumpUntil([&] { return parent->IsHolding(); }));
            parent->AbortConnection();
            EXPECT_EQ(frame.WaitForScan(*scan), L"");
            frame.ClearCalls();
            break;
        }
        case Held::CommandAbortedByItsChildFirst:
        case Held::CommandAbortedByItsChildAfter: {
            ASSERT_THAT(first.Connect(), IsResponse());
            ASSERT_THAT(second.Connect(), IsResponse());
            parent->TakeTraffic();
            Hold([&] { return first.BeginCommand(hart_command::Echo, Data); });
            const bool childFirst = expected.held == Held::CommandAbortedByItsChildFirst;
            if (childFirst)
                first.Abort();
            parent->AbortConnection();
            if (!childFirst)
                first.Abort();
            EXPECT_TRUE(second.WaitForAbort());
            EXPECT_EQ(first.Aborts().size(), childFirst ? 0U : 1U);
            break;
        }
        case Held::LastDisconnect: {
            ASSERT_THAT(first.Connect(), IsResponse());
            parent->TakeTraffic();
            const Request disconnect = Hold([&] { return first.BeginDisconnect(); });
            const Request connect = second.BeginConnect();
            parent->AbortConnection();
            EXPECT_THAT(first.Await(disconnect), IsResponse());
            EXPECT_THAT(second.Await(connect), IsResponse());
            EXPECT_EQ(dtm.State(), L"Online");
            EXPECT_THAT(second.Command(hart_command::Echo, Data), CarriesData(Data));
            EXPECT_THAT(second.Disconnect(), IsResponse());
            EXPECT_THAT(second.Aborts(), IsEmpty());
            break;
        }
        }
        parent->AnswerHeld();
        EXPECT_TRUE(PumpUntil([&] { return dtm.State() == L"CommunicationSet"; }));
        EXPECT_EQ(parent->OpenConnections(), 0U);
        EXPECT_EQ(parent->TakeTraffic(), expected.traffic);
        EXPECT_THAT(first.StrayAnswers(), IsEmpty());
        EXPECT_THAT(second.StrayAnswers(), IsEmpty());

        ChildDtm next{frame, dtm.Channel(ChannelName(5, 3))};
        EXPECT_THAT(next.Connect(), IsResponse());
        EXPECT_THAT(next.Command(hart_command::Echo, Data), CarriesData(Data));
        EXPECT_THAT(next.Disconnect(), IsResponse());
        EXPECT_EQ(parent->OpenConnections(), 0U);
        parent->TakeTraffic();
    }
}

// The parent aborts while the frame releases the head: as the release ends a child's connection, with a command of
// another child held at the parent or not, and during the head's own disconnect. Whichever ends the connection to the
// parent, the frame hears once that it may release, the release is accepted, and the parent keeps no connection.
TEST_F(ProfibusHeadDtm, AReleaseThatMeetsTheParentsAbortIsSignalledOnceAndLeavesNothingOpen)
{
    enum class Moment { InTheChildsNotice, WithACommandHeld, DuringTheHeadsDisconnect };
    for (const Moment moment :
         {Moment::InTheChildsNotice, Moment::WithACommandHeld, Moment::DuringTheHeadsDisconnect}) {
        SCOPED_TRACE(static_cast<int>(moment));
        ChildDtm first{frame, dtm.Channel(ChannelName(5, 3))};
        ChildDtm second{frame, dtm.Channel(ChannelName(5, 3))};
        ASSERT_THAT(first.Connect(), IsResponse());
        std::optional<Request> held;
        switch (moment) {
        case Moment::InTheChildsNotice:
            first.OnAbortNotice([&](const std::wstring&) { parent->AbortConnection(); });
            break;
        case Moment::WithACommandHeld:
            ASSERT_THAT(second.Connect(), IsResponse());
            held = Hold([&] { return second.BeginCommand(hart_command::Echo, Data); });
            first.OnAbortNotice([&](const std::wstring&) { parent->AbortConnection(); });
            break;
        case Moment::DuringTheHeadsDisconnect: held = Hold([&] { return first.BeginDisconnect(); }); break;
        }
        frame.ClearCalls();
        ASSERT_TRUE(dtm.PrepareToReleaseCommunication());
        if (moment == Moment::DuringTheHeadsDisconnect)
            parent->AbortConnection();
        ASSERT_TRUE(dtm.WaitUntilPreparedToReleaseCommunication());
        // The held request is answered, or ends with its connection, whose child then hears of it.
        if (held) {
            const ChildDtm& asker = moment == Moment::DuringTheHeadsDisconnect ? first : second;
            EXPECT_TRUE(PumpUntil([&] { return asker.IsAnswered(*held) || !asker.Aborts().empty(); }));
        }
        ExpectReleased(1);
        EXPECT_THAT(first.StrayAnswers(), IsEmpty());
        EXPECT_THAT(second.StrayAnswers(), IsEmpty());
        parent->AnswerHeld();
        parent->TakeTraffic();
        LinkBelow(dtm, parent.Get(), 12);
        if (HasFailure())
            break;
    }
    Connect();
}

// The frame asks for the release while it hears of the parent's abort, on the thread that decides after the abort:
// the release's decision waits for that one, and the frame is told once.
TEST_F(ProfibusHeadDtm, AReleaseAskedForWhileTheFrameHearsOfTheParentsAbortIsAnsweredOnce)
{
    Connect();
    bool asked = false;
    frame.OnCall(Call::OnStateTransition, [&](const FrameCall& call) {
        if (!asked && NewStateOf(call) == L"communicationSet") {
            asked = true;
            EXPECT_TRUE(dtm.PrepareToReleaseCommunication());
        }
    });
    parent->AbortConnection();
    EXPECT_TRUE(child.WaitForAbort());
    EXPECT_TRUE(PumpUntil([&] { return asked; }));
    EXPECT_TRUE(dtm.WaitUntilPreparedToReleaseCommunication());
    frame.Behave();
    ExpectReleased(1);
}

// Two releases asked for one after the other are each answered once.
TEST_F(ProfibusHeadDtm, TwoReleasesAskedForInARowAreAnsweredOnceEach)
{
    Connect();
    frame.ClearCalls();
    ASSERT_TRUE(dtm.PrepareToReleaseCommunication());
    VARIANT_BOOL again = VARIANT_FALSE;
    ASSERT_EQ(dtm.As<IDtm>()->PrepareToReleaseCommunication(&again), S_OK);
    ASSERT_EQ(again, VARIANT_TRUE);
    EXPECT_TRUE(PumpUntil([&] { return frame.Count(Call::OnPreparedToReleaseCommunication) >= 2; }));
    ExpectReleased(2);
}

// Two connects given up are answered late, each with a connection of its own, while a third waits for its answer:
// both connections are ended once the third has its answer.
TEST_F(ProfibusHeadDtm, TwoLateAnswersToConnectsGivenUpLeaveNoConnectionOpen)
{
    parent->KeepConnectionsApart();
    ChildDtm first{frame, dtm.Channel(ChannelName(5, 3))};
    ChildDtm second{frame, dtm.Channel(ChannelName(5, 3))};
    ChildDtm third{frame, dtm.Channel(ChannelName(5, 3))};
    std::vector<std::function<void()>> lateAnswers;
    for (ChildDtm* each : {&first, &second}) {
        const Request givenUp = Hold([&] { return each->BeginConnect(); });
        parent->AbortConnection(L"somebody else's");
        EXPECT_THAT(each->Await(givenUp), IsCommunicationError(L"noConnection"));
        lateAnswers.push_back(parent->TakeHeld());
    }
    const Request connect = Hold([&] { return third.BeginConnect(); });
    parent->SetReference(L"parent-1");
    lateAnswers[0]();
    parent->SetReference(L"parent-2");
    lateAnswers[1]();
    parent->SetReference(L"parent-3");
    parent->AnswerHeld();
    EXPECT_THAT(third.Await(connect, std::chrono::seconds(5)), IsResponse());
    EXPECT_TRUE(PumpUntil([&] { return parent->OpenConnections() == 1; }));
    EXPECT_THAT(third.Disconnect(), IsResponse());
    EXPECT_TRUE(PumpUntil([&] { return parent->OpenConnections() == 0; }));
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
}

} // namespace
} // namespace testbench
