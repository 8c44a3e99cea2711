/*
 * Drives a plain and a redundant head DTM against a simulated controller and checks what a child,
 * the frame and the head's state show of it. The fixture links the head to the controller and
 * gives the child one of its channels; a test then stages faults, held replies or a head that is
 * down. Hold sets the timing: it keeps a job under way until ReleaseReplies, so that an abort, a
 * disconnect or a release meets it there. What finishes on other threads or through messages is
 * awaited by pumping, not looked at once.
 */
#include "testbench/child/ChildDtm.h"
#include "testbench/frame/ComCalls.h"
#include "testbench/plant/Plant.h"
#include "tests/support/devices/AnswerMatchers.h"
#include "tests/support/devices/HeldAnswers.h"
#include "tests/support/foundation/Matchers.h"
#include "tests/support/system/LeftoverCheck.h"

namespace testbench {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const Bytes Data{0xCA, 0xFE};
// The fixture plugs an instrument in at the same 5, 3. The tests use ChannelName(0, 0) for a
// channel without one.
const std::wstring Channel = ChannelName(5, 3);

class Head : public testing::Test {
protected:
    // progId is compared with Ostrin as a pointer, not as text, so callers must pass the prog_id
    // constant itself. An equal string from elsewhere would get a plant with a single head.
    explicit Head(const wchar_t* progId = prog_id::Ketlar, FdtVersion version = FdtVersion::Fdt121)
        : frame(version), dtm(frame, progId)
    {
        (progId == prog_id::Ostrin ? controller.AddRedundantHeads(HeadA, HeadB) : controller.AddProfinetHead(HeadA))
            .Plug(5, 3);
        dtm.StartNew();
        Link(dtm, controller);
        child.SetCommunication(dtm.Communication(Channel).Get());
    }

    ~Head() override { EXPECT_THAT(child.StrayAnswers(), IsEmpty()); }

    Answer Echo() { return child.Command(hart_command::Echo, Data); }

    // Runs begin while replies are held and returns its result once a request has reached the
    // controller. Earlier requests are cleared first, as they would end the wait at once. It waits
    // for one request only: if begin starts several jobs, the others may still be on their way.
    // The replies stay held afterwards, so the caller has to call ReleaseReplies before it can
    // await an answer.
    template <class Begin>
    auto Hold(Begin begin)
    {
        controller.HoldReplies();
        controller.ClearRequests();
        auto begun = begin();
        EXPECT_TRUE(PumpUntil([&] { return controller.RequestCount() > 0; }));
        return begun;
    }

    // Names both DLLs, whichever the test loads. As the first member it is destroyed last, after
    // the DTM and the frame.
    LeftoverCheck leftovers{{L"Ketlar.dll", L"Ostrin.dll"}};
    Controller controller;
    Frame frame;
    Dtm dtm;
    ChildDtm child{frame};
};

// Tests of this class run once for each of the two heads, while those of Head itself run with the
// plain one only.
class EitherHead : public Head, public testing::WithParamInterface<const wchar_t*> {
protected:
    EitherHead() : Head(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(, EitherHead, testing::Values(prog_id::Ketlar, prog_id::Ostrin));

TEST_P(EitherHead, AChildInItsOwnApartmentReadsAnInstrument)
{
    ChildDtm instrument(frame, {.ownThread = true});
    ASSERT_TRUE(instrument.AttachTo(dtm.Channel(Channel)));
    const Answer connected = instrument.Connect();
    ASSERT_THAT(connected, IsResponse());
    EXPECT_EQ(ValueOf(connected.document, L"//@preambleCount"), L"5");
    EXPECT_THAT(ValuesAt(connected.parentVersion, L"//@*"), ElementsAre(L"1", L"2", L"2", L"0"));
    EXPECT_EQ(dtm.State(), L"Online");

    // Clears the requests of the connect, so that the positions checked below count from the first
    // command.
    controller.ClearRequests();
    EXPECT_THAT(instrument.Command(hart_command::ReadIdentity), CarriesData(HartInstrument().Identity()));
    const Answer value = instrument.Command(hart_command::ReadPrimaryValue);
    EXPECT_THAT(value, CarriesData(Bytes{7, 0x40, 0x20, 0, 0}));
    // The answer must arrive on the instrument's own thread, not on the one that runs the test.
    EXPECT_EQ(value.thread, instrument.ThreadId());
    const std::vector<ControllerRequest> requests = controller.Requests();
    // A command takes two requests, a write and then a read for the reply. So 0 is the write of
    // the first command and 2 that of the second.
    EXPECT_EQ(requests.at(0).data, (Bytes{0x02, 0, 0, 0, 0x02}));
    EXPECT_EQ(requests.at(2).data, (Bytes{0x82, 0xA1, 0x07, 0x12, 0x34, 0x56, 1, 0, 0x55}));

    EXPECT_THAT(instrument.Disconnect(), IsResponse());
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
}

TEST_P(EitherHead, OnlyTheRedundantOneCarriesOnWhenItsHeadGoesDown)
{
    ASSERT_THAT(child.Connect(), IsResponse());
    controller.SetHeadDown(HeadA);
    if (GetParam() == prog_id::Ostrin)
        EXPECT_THAT(Echo(), CarriesData(Data));
    else
        EXPECT_THAT(Echo(), IsCommunicationError(L"unknownError"));
    // Head A comes back, and for the redundant DTM head B goes down instead, so it has to change
    // over a second time. The child does not connect again: its connection must outlast the
    // outage, even where a command failed in between.
    controller.SetHeadDown(HeadA, false);
    if (GetParam() == prog_id::Ostrin)
        controller.SetHeadDown(HeadB);
    EXPECT_THAT(Echo(), CarriesData(Data));
}

TEST_F(Head, AReplyThatIsOnlySlowOrSplitGivesTheRightValue)
{
    ASSERT_THAT(child.Connect(), IsResponse());
    for (const Fault fault : {Fault::Late, Fault::Split, Fault::NotReady, Fault::SwitchHead}) {
        SCOPED_TRACE(fault);
        // Two faults in a row must be made good within one command.
        controller.FailNext(fault, 2);
        EXPECT_THAT(Echo(), CarriesData(Data));
        // Shows that both faults were really met; without this, a command that never ran into them
        // would pass too.
        EXPECT_FALSE(controller.HasFaultsLeft());
    }
    // This status is no error to the child: it is handed on inside an ordinary answer document.
    controller.FailNext(Fault::CommunicationStatus);
    EXPECT_THAT(Echo().document, HasText(L"<CommunicationStatus"));
}

TEST_F(Head, ABrokenReplyIsACommunicationErrorAndTheNextCommandSucceeds)
{
    // Checks one fault: the command that meets it fails, and the next one succeeds on the same
    // connection. With Always the fault is not tied to a service, and it must be cleared before
    // the second command, which would meet it as well.
    const auto expectError = [&](Fault fault, Service service, int times = 1) {
        SCOPED_TRACE(testing::Message() << fault << " " << int(service));
        controller.FailNext(fault, times, times == Always ? std::nullopt : std::optional(service));
        EXPECT_THAT(Echo(), IsCommunicationError(L"unknownError"));
        controller.ClearFaults();
        EXPECT_THAT(Echo(), CarriesData(Data));
    };
    ASSERT_THAT(child.Connect(), IsResponse());
    // These faults are errors at their first occurrence, whether they hit the write or the read.
    for (const Fault fault : {Fault::HangUp, Fault::Truncated, Fault::CutByReset, Fault::WrongSequence,
                              Fault::WrongMarker, Fault::WrongState, Fault::ErrorByte, Fault::FailureStatus}) {
        expectError(fault, Service::Write);
        expectError(fault, Service::Read);
    }
    expectError(Fault::Silent, Service::Read);
    expectError(Fault::ControllerBlockOnly, Service::Read);
    // These have to persist to become an error. Two NotReady or SwitchHead replies are made good
    // in the test of slow replies, so what is checked here is that the repeating comes to an end.
    for (const Fault fault : {Fault::NotReady, Fault::SwitchHead, Fault::BadCheckByte, Fault::WrongDelimiter,
                              Fault::CountPastEnd, Fault::CountBelowTwo})
        expectError(fault, Service::Read, Always);

    controller.ClearRequests();
    // The command's length field is a single byte and counts to 255 at most. 256 bytes must
    // therefore be refused before anything is sent, which the request count of zero shows.
    EXPECT_THAT(child.Command(hart_command::Echo, Bytes(256)), IsCommunicationError(L"unknownError"));
    EXPECT_EQ(controller.RequestCount(), 0U);
}

TEST_F(Head, AConnectNeedsAWholeIdentity)
{
    // One fault is enough to fail a connect, even the CommunicationStatus that a command passes on
    // as an answer. The failure leaves nothing to disconnect, so the same child can try again in
    // the next round.
    for (const Fault fault : {Fault::ShortIdentity, Fault::CommunicationStatus, Fault::BadCheckByte, Fault::HangUp}) {
        controller.FailNext(fault);
        EXPECT_THAT(child.Connect(), IsCommunicationError(L"noConnection")) << fault;
        EXPECT_EQ(dtm.State(), L"CommunicationSet");
    }
}

TEST_P(EitherHead, AFailedConnectionTestNamesTheSettingsAndCanBeRepeated)
{
    // The fixture has already set the communication, so it is stopped before it can be tested
    // anew.
    dtm.StopCommunication();
    controller.Stop();
    EXPECT_FALSE(dtm.SetCommunication());
    controller.Start();
    // The controller answers again but has no head under this name, so the second failure has
    // another cause than the first.
    ASSERT_TRUE(dtm.Apply({{L"IPAddressPrimary", L"head"}}));
    EXPECT_FALSE(dtm.SetCommunication());

    const bool redundant = GetParam() == prog_id::Ostrin;
    // Builds the text that the DTM is to show. The redundant one lists two addresses, of which
    // only the first is changed by the test.
    const auto message = [&](const std::wstring& head) {
        const std::wstring heads = redundant ? L"Device IP Address A: " + head + L"\nDevice IP Address B: " + HeadB
                                             : L"Device IP Address: " + head;
        return L"Error on connection to " +
               std::wstring(redundant ? L"Vormo Redundant Profinet Device" : L"Vormo Profinet Device") +
               L" with the current parameters:\nController IP Address: 127.0.0.1\nPort: " + controller.PortText() +
               L"\n" + heads + L"\nPlease check the network and settings.";
    };
    EXPECT_THAT(frame.ErrorMessages(), ElementsAre(message(HeadA), message(L"head")));
    // Puts working settings back; the two failures must not stand in the way of a new connection.
    Link(dtm, controller);
    EXPECT_THAT(child.Connect(), IsResponse());
}

TEST_F(Head, AScanNamesTheInstrumentUnlessItIsCancelled)
{
    EXPECT_THAT(
        ValuesAt(dtm.Scan(Channel).value(), L"//@hartident:manufacturerIdentificationCode | //@hartident:deviceTypeID"),
        ElementsAre(L"225", L"7"));
    EXPECT_THAT(dtm.Scan(ChannelName(0, 0)).value(), HasText(L"no device to add"));

    IUnknown* channel = dtm.Channel(Channel).Get();
    // The scan has to be under way at the controller when it is cancelled. The same identifier in
    // both calls ties the cancelling to this scan.
    ASSERT_TRUE(Hold([&] {
        return Ask(channel, &IFdtChannelScan::ScanRequest, L"cancelled", ScanRequestDocument(HartProtocolId));
    }));
    EXPECT_TRUE(Ask(channel, &IFdtChannelScan::CancelAction, L"cancelled"));
    controller.ReleaseReplies();
    EXPECT_TRUE(dtm.Scan(Channel));
    // A later scan of the same channel has finished by now, so a result of the cancelled one would
    // have arrived as well. The empty timeout therefore only looks and does not wait.
    EXPECT_FALSE(frame.WaitForScan(L"cancelled", {}));
}

// A channel without an instrument is no device; a scan whose way to the instrument failed has failed.
TEST_F(Head, AScanCutOffByTheControllerFails)
{
    const std::pair<Fault, Service> cases[] = {
        {Fault::HangUp, Service::Write}, {Fault::Truncated, Service::Write}, {Fault::HangUp, Service::Read},
        {Fault::Silent, Service::Read},  {Fault::Truncated, Service::Read},  {Fault::CutByReset, Service::Read},
    };
    for (const auto& [fault, service] : cases) {
        SCOPED_TRACE(testing::PrintToString(fault) + (service == Service::Write ? " on the write" : " on the read"));
        // Forgets the message of the previous round, so that each case has to produce exactly one
        // of its own.
        frame.ClearCalls();
        controller.FailNext(fault, 1, service);
        // The result is present but empty: the frame gets an answer to its scan, only without a
        // document.
        EXPECT_EQ(dtm.Scan(Channel), L"");
        EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"Channel scan operation failed"));
    }
    frame.ClearCalls();
    EXPECT_THAT(dtm.Scan(ChannelName(0, 0)).value(), HasText(L"no device to add"));
    EXPECT_THAT(frame.ErrorMessages(), IsEmpty());
}

// A scan, or a connect that is to fail, holds no connection while it runs: the head stays offline meanwhile, also
// when the frame's thread, deciding after the last abort, decides again for the jobs that the frame ran meanwhile.
TEST_F(Head, StaysOfflineWhileAJobThatHoldsNoConnectionRuns)
{
    ChildDtm newcomer{frame};
    newcomer.SetCommunication(dtm.Communication(Channel).Get());
    ChildDtm stranger{frame}; // on a channel without an instrument
    stranger.SetCommunication(dtm.Communication(ChannelName(0, 0)).Get());
    // Each begins a job that the controller holds up, and returns what waits for its end.
    const std::function<std::function<void()>()> jobs[] = {
        [&] {
            // The result is a local of this lambda, so the returned function captures it by value;
            // what it takes by reference belongs to the test and lives longer.
            const std::optional<std::wstring> scan = Hold([&] { return dtm.BeginScan(Channel); });
            return [&, scan] { EXPECT_TRUE(scan && frame.WaitForScan(*scan)); };
        },
        [&] {
            const Request connect = Hold([&] { return stranger.BeginConnect(); });
            return [&, connect] { EXPECT_THAT(stranger.Await(connect), IsCommunicationError(L"noConnection")); };
        },
    };
    for (const auto& begin : jobs) {
        SCOPED_TRACE(&begin - jobs);
        ASSERT_THAT(child.Connect(), IsResponse());
        // Stays empty until the frame has started the job, and so tells the handler below whether
        // it has done its work.
        std::function<void()> awaitEnd;
        // The abort of the only connected child takes the head back to communicationSet. Inside
        // that very notification the frame lets the newcomer connect and disconnect, and then
        // starts the job. Once awaitEnd is set, later notifications pass straight through.
        frame.OnCall(Call::OnStateTransition, [&](const FrameCall& call) {
            if (awaitEnd || NewStateOf(call) != L"communicationSet")
                return;
            EXPECT_THAT(newcomer.Connect(), IsResponse());
            EXPECT_THAT(newcomer.Disconnect(), IsResponse());
            awaitEnd = begin();
        });
        child.Abort();
        frame.Behave();
        // Proves that the notification came and the job was begun; otherwise the state checks
        // below would say nothing.
        ASSERT_TRUE(awaitEnd);
        // The job is still held at the controller here, and yet the head must not have gone back
        // online for it.
        EXPECT_EQ(dtm.State(), L"CommunicationSet");
        controller.ReleaseReplies();
        awaitEnd();
        EXPECT_EQ(dtm.State(), L"CommunicationSet");
    }

    // The other order: the scan is already running when the last connection ends.
    ASSERT_THAT(child.Connect(), IsResponse());
    const std::function<void()> awaitScan = jobs[0]();
    child.Abort();
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
    controller.ReleaseReplies();
    awaitScan();
}

class HeadInFdt12 : public Head {
protected:
    HeadInFdt12() : Head(prog_id::Ostrin, FdtVersion::Fdt12) {}
};

TEST_F(HeadInFdt12, AScanAnswersATopology)
{
    EXPECT_THAT(ValuesAt(dtm.Scan(Channel).value(), L"/TopologyScan/fdthartdevice:HARTDevice/@*"),
                ElementsAre(L"225", L"7", L"", L"0", L""));
    // An empty channel still gets a topology document, but one without a single attribute.
    EXPECT_THAT(ValuesAt(dtm.Scan(ChannelName(0, 0)).value(), L"/TopologyScan//@*"), IsEmpty());
    // With the controller gone this version of the interface still answers with a topology,
    // besides the error message. In the test of a scan cut off above, the answer is empty.
    controller.Stop();
    EXPECT_THAT(dtm.Scan(Channel).value(), HasText(L"<TopologyScan"));
    EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"Channel scan operation failed"));
}

TEST_F(Head, AnAbortEndsTheRequestsInFlight)
{
    ASSERT_THAT(child.Connect(), IsResponse());
    const std::vector<Request> requests = Hold([&] {
        return std::vector{child.BeginCommand(1), child.BeginCommand(1)};
    });
    child.Abort();
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
    // Between the abort and the next connect the child's commands are refused.
    EXPECT_FALSE(child.BeginCommand(1).accepted);
    controller.ReleaseReplies();

    ASSERT_THAT(child.Connect(), IsResponse());
    EXPECT_THAT(Echo(), CarriesData(Data));
    // Looked at last, after a new connection and a whole command, so that a late answer to an
    // aborted request had time to show itself.
    for (const Request& request : requests)
        EXPECT_FALSE(child.IsAnswered(request));
}

// The child takes no answer meanwhile, so the later requests come before the disconnect has been answered.
TEST_F(Head, ARequestAfterItsOwnDisconnectIsRefusedAndEachOneBeforeItIsAnsweredOnce)
{
    for (const bool carriedOut : {false, true}) {
        SCOPED_TRACE(carriedOut ? "once the disconnect has been carried out" : "while it waits for the command");
        ASSERT_THAT(child.Connect(), IsResponse());
        std::vector<Request> requests;
        if (carriedOut) {
            requests = {child.BeginCommand(1), child.BeginDisconnect()};
            // Sleep blocks this thread without pumping messages. The head can carry out both
            // requests meanwhile, but their answers cannot be delivered yet.
            Sleep(300); // neither needs this thread until their answers
        } else {
            // Here the command's reply is held, so the disconnect has to wait behind it.
            requests = Hold([&] { return std::vector{child.BeginCommand(1), child.BeginDisconnect()}; });
        }
        requests.push_back(child.BeginCommand(1));
        requests.push_back(child.BeginDisconnect());
        controller.ReleaseReplies();

        std::vector<Outcome> outcomes;
        for (const Request& request : requests)
            outcomes.push_back(child.Await(request, std::chrono::seconds(5)).outcome);
        // In the order of the requests: the command and the disconnect are answered, and what was
        // sent after the disconnect is refused, a second disconnect included.
        EXPECT_THAT(outcomes, ElementsAre(Outcome::Response, Outcome::Response, Outcome::Refused, Outcome::Refused));
        EXPECT_EQ(dtm.State(), L"CommunicationSet");
    }
}

// The instrument is slow to take the answer to its command, so the answer to its disconnect waits behind it while the
// communication is released.
TEST_P(EitherHead, ADisconnectThatHasBeenCarriedOutIsAnsweredWhenTheCommunicationIsReleasedBehindIt)
{
    ChildDtm instrument(frame, {.ownThread = true});
    ASSERT_TRUE(instrument.AttachTo(dtm.Channel(Channel)));
    ASSERT_THAT(instrument.Connect(), IsResponse());
    ASSERT_THAT(child.Connect(), IsResponse());
    // Its apartment serves nothing else while it holds an answer, so both requests go first.
    const HeldAnswers held(instrument);
    const std::vector<Request> requests = Hold([&] {
        return std::vector{instrument.BeginCommand(hart_command::Echo, Data), instrument.BeginDisconnect()};
    });
    controller.ReleaseReplies();
    // From here on the instrument's apartment is busy taking the command's answer, so the answer
    // to the disconnect cannot get through.
    ASSERT_TRUE(PumpUntil([&] { return held.IsDelivering(); }));
    // The child's command reaches the controller once the disconnect has been carried out.
    Hold([&] { return child.BeginCommand(hart_command::Echo, Data); });
    controller.ReleaseReplies();

    ASSERT_TRUE(dtm.PrepareToReleaseCommunication());
    // The first refusal shows that the release has begun; until then the child's commands are
    // still accepted.
    EXPECT_TRUE(PumpUntil([&] { return !child.BeginCommand(1).accepted; }));
    PumpFor(Timeout(200)); // for the release to reach the answers that wait
    held.LetGo();
    ASSERT_TRUE(dtm.WaitUntilPreparedToReleaseCommunication());

    EXPECT_THAT(instrument.Await(requests.at(0)), CarriesData(Data));
    EXPECT_THAT(instrument.Await(requests.at(1)), IsResponse());
    // The instrument had disconnected, so it gets its answer and no abort. The child was still
    // connected and hears of the end by an abort.
    EXPECT_THAT(instrument.Aborts(), IsEmpty());
    EXPECT_TRUE(child.WaitForAbort());
    EXPECT_TRUE(dtm.ReleaseCommunication());
}

TEST_P(EitherHead, IsReleasedWithRequestsInFlightAndItsChannelThenRefuses)
{
    ASSERT_THAT(child.Connect(), IsResponse());
    // The three requests include a connect, so the release meets a connection in the making too.
    Hold([&] { return std::vector{child.BeginCommand(1), child.BeginCommand(1), child.BeginConnect()}; });
    ASSERT_TRUE(dtm.PrepareToReleaseCommunication());
    // As long as the replies are held, the head must not report that it is ready.
    EXPECT_EQ(frame.Count(Call::OnPreparedToReleaseCommunication), 0U);
    controller.ReleaseReplies();
    ASSERT_TRUE(dtm.WaitUntilPreparedToReleaseCommunication());
    EXPECT_TRUE(dtm.ReleaseCommunication());
    EXPECT_EQ(dtm.State(), L"Configured");

    dtm.Close();
    // The child still has the channel of the closed head, which must refuse the request and let go
    // of the child's sink.
    EXPECT_FALSE(child.BeginConnect().accepted);
    EXPECT_TRUE(PumpUntil([&] { return !child.IsSinkHeld(); }));
}

// A reload before the frame's messages have run calls the release off, so a child's connection to the head stands
// until the head's next release, which ends it.
TEST_P(EitherHead, AReloadBeforeTheReleaseHasRunKeepsItsChildrensConnections)
{
    dtm.StopCommunication();
    const Bytes saved = dtm.Save();
    ASSERT_TRUE(dtm.PrepareToRelease());
    ASSERT_EQ(dtm.Load(saved), S_OK);
    ASSERT_TRUE(dtm.Environment());
    ASSERT_TRUE(dtm.Config());
    Link(dtm, controller);
    ASSERT_THAT(child.Connect(), IsResponse());

    // Runs what is left of the release that was called off; the count of zero shows that it came
    // to nothing.
    PumpPending();
    EXPECT_EQ(frame.Count(Call::OnPreparedToRelease), 0U);
    EXPECT_THAT(child.Command(1), IsResponse());
    // A decision that another thread was making as the child connected, such as one on the head's way to its parent,
    // is made again on that thread, and may come after the answer.
    EXPECT_TRUE(PumpUntil([&] { return dtm.State() == L"Online"; }));

    dtm.Close();
    EXPECT_TRUE(child.WaitForAbort());
    // One notice in all: it belongs to this second release, and the first never sent any.
    EXPECT_EQ(frame.Count(Call::OnPreparedToRelease), 1U);
}

// A frame that lets go of a head while it is online can no longer release its communication: the head releases it
// then, and the child hears that its connection has ended, after any answer. The same for a head that the frame made
// inside an object of its own.
TEST_P(EitherHead, EndsItsCommunicationWhenTheFrameLetsGoOfItOnline)
{
    // The fixture's own head is not needed: the test makes one for each way of creating it.
    dtm.Release();
    for (const Made made : {Made::Plain, Made::Aggregated}) {
        SCOPED_TRACE(made);
        Dtm head(frame, GetParam(), made);
        head.StartNew();
        Link(head, controller);
        ChildDtm instrument(frame);
        instrument.SetCommunication(head.Communication(Channel).Get());
        ASSERT_THAT(instrument.Connect(), IsResponse());
        // The reply is held so that the frame lets go of the head with a command under way.
        const Request request = Hold([&] { return instrument.BeginCommand(1); });

        head.Release();
        controller.ReleaseReplies();

        // The command under way is answered before the notice, unless its answer was still waiting for the finishing
        // worker when the connection ended: then it goes with the connection.
        EXPECT_TRUE(instrument.WaitForAbort());
        const bool answered = instrument.IsAnswered(request);
        EXPECT_FALSE(instrument.BeginCommand(1).accepted);
        EXPECT_TRUE(PumpUntil([&] { return !frame.IsContainerHeld() && !instrument.IsSinkHeld(); }));
        // Whether the command was answered is left open, but it must be settled when the abort
        // arrives: no answer may follow it.
        EXPECT_EQ(instrument.IsAnswered(request), answered);
    }
}

} // namespace
} // namespace testbench
