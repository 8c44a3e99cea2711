/*
 * Drives a job handler through child DTMs that send requests over a channel, and checks that each
 * request ends properly whatever stops, aborts or destroys the handler meanwhile. Jobs run one
 * after another on an execute worker, and a finishing worker delivers their answers in the same
 * order, each in the child's apartment. A child without a thread of its own is served by the
 * test's thread, so answers pile up for as long as that thread doesn't pump messages. The tests
 * build their races on this, with hooks that run before and after the device's answer and a gate
 * that holds the device up.
 */
#include "dtmbaselibrary/communication/JobDestroyConnection.h"
#include "dtmbaselibrary/foundation/CommunicationErrorXML.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "testbench/child/ChildDtm.h"
#include "testbench/frame/ComCalls.h"
#include "tests/dtmbaselibrary/communication/OwningDtm.h"
#include "tests/dtmbaselibrary/communication/ScriptedHandler.h"
#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"

#include <thread>

namespace {

using testbench::Answer;
using testbench::ChildDtm;
using testbench::Outcome;
using testbench::PumpUntil;
using testbench::Request;
using testing::ElementsAre;
using testing::IsEmpty;

// In milliseconds. Waits that block a thread are given this limit, so that a signal that fails to
// come shows in a check and doesn't hang the test.
constexpr DWORD Patience = 10'000;
// Longer than any wait of the handler's for a delivery.
constexpr testbench::Timeout SlowAnswer{300};

class JobHandler : public testing::Test {
protected:
    JobHandler() { handler->Start(); }
    ~JobHandler() override
    {
        // A job may still be waiting at the gate, so the gate opens before the handler goes. The
        // handler goes here, ahead of the members, because its hooks use the gate and the events.
        // Where a test has already destroyed it, the reset does nothing.
        gate.Set();
        handler.reset();
    }

    std::unique_ptr<ChildDtm> NewChild(const testbench::ChildOptions& options = {})
    {
        return std::make_unique<ChildDtm>(frame, Face(channel), options);
    }

    std::unique_ptr<ChildDtm> ConnectedChild(const testbench::ChildOptions& options = {})
    {
        std::unique_ptr<ChildDtm> child = NewChild(options);
        EXPECT_TRUE(child->Connect().Ok());
        return child;
    }

    // Returns once the device is busy with a command, which it is until the gate opens.
    Request BeginHeldCommand(ChildDtm& child)
    {
        // The count is read before the command is sent, and it rises before the hook returns: with
        // the gate closed, the wait below could not end otherwise. The hook stays in place, so
        // later jobs stop at the gate too until it opens, and then all pass, as the gate is reset
        // by hand.
        const int executed = handler->executed;
        handler->beforeAnswer.Set([this](const std::wstring&) { gate.Wait(); });
        Request request = child.BeginCommand(1);
        EXPECT_TRUE(PumpUntil([&] { return handler->executed > executed; }));
        return request;
    }

    // Each answer takes its time, dispatching calls meanwhile, and runs the action first. True once a notice of an
    // abort has arrived during an answer.
    std::shared_ptr<std::atomic<bool>> AnswerSlowly(ChildDtm& child, std::function<void()> action = {})
    {
        // Shared with the caller, since the child keeps the callback for as long as it likes. The
        // child itself is captured by reference and must outlive its answers.
        auto overtaken = std::make_shared<std::atomic<bool>>(false);
        child.OnAnswer([&child, action = std::move(action), overtaken](const Answer&) {
            if (action)
                action();
            // Pumping for 300 ms gives a notice that comes too early the chance to be served in
            // the middle of the answer. Once one has been seen, the result stays true and later
            // answers skip the wait.
            const auto aborted = [&] { return !child.Aborts().empty(); };
            *overtaken = *overtaken || PumpUntil(aborted, SlowAnswer);
        });
        return overtaken;
    }

    // Set once the device has answered on a connection other than the child's, such as a newcomer's connect.
    const win::Event& SignalAnotherConnection(const ChildDtm& child)
    {
        // The reference is read once, here, so the child must be connected already. This replaces
        // any earlier hook, and it stays until a test sets another.
        handler->afterAnswer.Set([this, open = child.Reference()](const std::wstring& reference) {
            if (reference != open)
                anotherConnection.Set();
        });
        return anotherConnection;
    }

    // Not for a child with its own thread: Wine keeps a reference to whatever entered the interface table as a proxy.
    static bool IsLetGo(const ChildDtm& child)
    {
        // The last release may have to be served by this thread, so it pumps while it waits. False
        // means that the sink was still held when the wait ran out.
        return PumpUntil([&] { return !child.IsSinkHeld(); });
    }

    testbench::Frame frame;
    win::Event gate{win::Event::Kind::ManualReset};
    win::Event anotherConnection;
    // The handler is built on the DTM's status and notification, so the DTM comes first here, and
    // the tests that destroy both reset the handler before it.
    std::shared_ptr<OwningDtm> dtm = std::make_shared<OwningDtm>();
    std::unique_ptr<ScriptedHandler> handler = std::make_unique<ScriptedHandler>(dtm->status, dtm->notification);
    com::Ptr<CChannel> channel = dtm->HartChannel({.jobHandler = handler.get()});
};

TEST_F(JobHandler, AChildGetsItsAnswersInOrderInItsOwnApartment)
{
    for (const bool ownThread : {false, true}) {
        SCOPED_TRACE(ownThread);
        const auto child = ConnectedChild({.ownThread = ownThread});
        const Request first = child->BeginCommand(1, {0x11});
        const Request second = child->BeginCommand(2, {0x22});
        // Awaiting the second answer first shows that the order comes from the handler and not
        // from the order in which the test asks. The arrival numbers then settle which came first.
        const Answer later = child->Await(second);
        const Answer earlier = child->Await(first);
        EXPECT_THAT(earlier.data, ElementsAre(0x11));
        EXPECT_THAT(later.data, ElementsAre(0x22));
        EXPECT_LT(earlier.arrival, later.arrival);
        EXPECT_EQ(later.thread, child->ThreadId());

        EXPECT_TRUE(child->Disconnect().Ok());
        EXPECT_TRUE(ownThread || IsLetGo(*child));
        // The connection has gone with its disconnect, so the command is turned down at once and
        // isn't left without an answer.
        EXPECT_EQ(child->Command(1).outcome, Outcome::Refused);
    }
    EXPECT_EQ(handler->aborted, 0);
}

// The version is an extra that must not cost a child its connection. It is left out while the
// handler has none to give, and where the schema check fails, and a child without the second
// events interface connects all the same.
TEST_F(JobHandler, TheVersionGoesOnlyToAChildThatCanTakeIt)
{
    EXPECT_THAT(NewChild()->Connect().parentVersion, IsEmpty());

    handler->fdtVersion = {1, 2, 3, 4};
    EXPECT_THAT(ValuesAt(NewChild()->Connect().parentVersion, L"/FDT/ParentVersion/dtmInfo:FDTVersion/@*"),
                ElementsAre(L"1", L"2", L"3", L"4"));
    EXPECT_TRUE(NewChild({.offersEvents2 = false})->Connect().Ok());

    GetXMLLoader().SetSchemaCheck([](const xml::Document&) { return false; });
    const Answer withoutSchema = NewChild()->Connect();
    // The loader isn't part of the fixture, so the check is cleared as soon as the connect is
    // over; later tests would otherwise run with a check that rejects every document.
    GetXMLLoader().SetSchemaCheck({});
    EXPECT_TRUE(withoutSchema.Ok());
    EXPECT_THAT(withoutSchema.parentVersion, IsEmpty());
}

// A communication error carries its own document, which reaches the child unchanged and leaves no
// error in the log. Any other exception becomes an unknownError document with the DTM's tag, and
// its text goes to the log once.
TEST_F(JobHandler, WhatADeviceThrowsBecomesTheAnswer)
{
    const std::wstring busy = CreateCommunicationErrorXML(CommunicationError::Busy, L"Other");
    const auto child = ConnectedChild();
    const LogCapture log;

    handler->beforeAnswer.Set(
        [&](const std::wstring&) { throw CBaseException("Device", ErrorCode::FdtCommunicationError, busy); });
    EXPECT_EQ(child->Command(1).document, busy);
    EXPECT_THAT(log.Records(LogLevel::Error), IsEmpty());

    handler->beforeAnswer.Set([](const std::wstring&) { throw std::runtime_error("cable chewed"); });
    const Answer answer = child->Command(1);
    EXPECT_EQ(answer.error, L"unknownError");
    EXPECT_THAT(ValuesAt(answer.document, L"//@tag"), ElementsAre(L"Tag"));
    EXPECT_EQ(log.Count(LogLevel::Error, L"cable chewed"), 1U);

    // The hook still throws from here on. A connect that fails this way must let go of its
    // requester, and a disconnect that fails must end its connection nevertheless, which is why
    // the list is empty at the end.
    const auto turnedAway = NewChild();
    EXPECT_EQ(turnedAway->Connect().error, L"unknownError");
    EXPECT_TRUE(IsLetGo(*turnedAway));
    EXPECT_EQ(child->Disconnect().error, L"unknownError");
    EXPECT_THAT(handler->GetConnectionList().GetIds(), IsEmpty());
}

TEST_F(JobHandler, AJobThatThrowsAfterItsAnswerIsNotAnsweredAgain)
{
    handler->afterAnswer.Set([](const std::wstring&) { throw std::runtime_error("late"); });
    const auto child = ConnectedChild();
    EXPECT_TRUE(child->Command(1).Ok());
    EXPECT_TRUE(child->Command(2).Ok());
    // The handler is stopped before the check, so that a second answer that is still on its way
    // has its chance to show up.
    handler->Stop();
    EXPECT_THAT(child->StrayAnswers(), IsEmpty());
}

TEST_F(JobHandler, ARequestThatWillNeverBeAnsweredIsRefused)
{
    const auto child = ConnectedChild();
    const std::wstring reference = L"<A commandNumber='1' communicationReference='" + child->Reference() + L"'/>";
    // The document names an open connection, so the empty invocation id alone is the reason for
    // this refusal. The next ones fail on an empty reference, an unknown reference, unreadable
    // text and a null requester, and each returns false without throwing.
    EXPECT_FALSE(handler->TransactionRequest(L"", reference, nullptr));
    EXPECT_FALSE(handler->TransactionRequest(L"1", L"<A commandNumber='1' communicationReference=''/>", nullptr));
    EXPECT_FALSE(handler->DisconnectRequest(L"1", L"<A communicationReference='unknown'/>", nullptr));
    EXPECT_FALSE(handler->DisconnectRequest(L"1", L"no XML", nullptr));
    EXPECT_FALSE(handler->ConnectRequest(nullptr, L"1", ProtocolId::Hart, L"<A/>", nullptr));

    // A stopped handler refuses a connect and keeps no hold on the requester. It can be started
    // again, and the same child can then connect anew.
    handler->Stop();
    EXPECT_EQ(child->Connect().outcome, Outcome::Refused);
    EXPECT_TRUE(IsLetGo(*child));
    handler->Start();
    EXPECT_TRUE(child->Connect().Ok());

    // The base class has no job of its own for a scan, so it refuses one even while it runs.
    CJobHandlerBase withoutJobs(dtm->status);
    withoutJobs.Start();
    EXPECT_FALSE(withoutJobs.SubTopologyScanRequest(L"1", nullptr));
}

TEST_F(JobHandler, ADisconnectThatIsRefusedLeavesItsConnectionOpen)
{
    const auto child = ConnectedChild();
    // The reference is a good one this time. A connection taken out of the list before the whole
    // request has been read would be missing when the next command needs it.
    const std::wstring request = L"<A unreadable='' communicationReference='" + child->Reference() + L"'/>";
    EXPECT_FALSE(handler->DisconnectRequest(L"1", request, nullptr));
    EXPECT_TRUE(child->Command(1).Ok());
    EXPECT_TRUE(child->Disconnect().Ok());
}

TEST_F(JobHandler, AChildsAbortEndsItsOwnRequestsSilently)
{
    const auto child = ConnectedChild();
    const auto other = ConnectedChild();
    const Request running = BeginHeldCommand(*child);
    const Request waiting = child->BeginCommand(2);
    const Request others = other->BeginCommand(3);
    // Read after the running command has been counted: two connects and that command make 3. The
    // other child's command brings it to 4, so the waiting command of the child that aborted was
    // dropped before it reached the device.
    const int executed = handler->executed;

    child->Abort();
    gate.Set();
    EXPECT_TRUE(other->Await(others).Ok());
    EXPECT_TRUE(IsLetGo(*child));
    EXPECT_EQ(handler->executed, executed + 1);
    EXPECT_FALSE(child->IsAnswered(running) || child->IsAnswered(waiting));
    // The child asked for the end itself, so it gets neither answers nor a notice, though the
    // handler still counts one abort.
    EXPECT_THAT(child->Aborts(), IsEmpty());
    EXPECT_EQ(handler->aborted, 1);
}

TEST_F(JobHandler, AnAbortNeedsTheReferenceOfAnOpenConnection)
{
    const auto child = ConnectedChild();
    // An empty request, one without a reference and one with an unknown reference are ignored:
    // none of them may end the connection that happens to be open.
    for (const wchar_t* request : {L"", L"<Abort/>", L"<Abort communicationReference='unknown'/>"})
        handler->Abort(request, nullptr);
    EXPECT_TRUE(child->Command(1).Ok());

    std::wstring upperCase = child->Reference();
    CharUpperW(upperCase.data());
    // The attribute is found whatever its namespace prefix, and the id in whatever case, so this
    // one does end the connection.
    handler->Abort(L"<Abort xmlns:fftypes='urn:x' fftypes:communicationReference='" + upperCase + L"'/>", nullptr);
    EXPECT_EQ(handler->aborted, 1);
    EXPECT_TRUE(IsLetGo(*child));
}

TEST_F(JobHandler, AConnectionThatAJobFindsBrokenEndsInAnAbortAlone)
{
    const auto child = ConnectedChild();
    const auto other = ConnectedChild();
    handler->beforeAnswer.Set([this](const std::wstring& reference) {
        // The job reports the loss and then throws. The exception would normally become the
        // command's answer, but the connection has ended by then, so the child hears of it through
        // the notice alone.
        handler->OnConnectionClosed(reference);
        throw CBaseException("Device", ErrorCode::FdtCommunicationError, L"<FDT/>");
    });
    const Request request = child->BeginCommand(1);
    EXPECT_TRUE(IsLetGo(*child));
    EXPECT_THAT(child->Aborts(), ElementsAre(child->Reference()));

    // The hook closes whichever connection it runs for, so it has to go before the other child
    // sends its command.
    handler->beforeAnswer.Set({});
    EXPECT_TRUE(other->Command(1).Ok());
    EXPECT_FALSE(child->IsAnswered(request));
    EXPECT_EQ(handler->aborted, 1);
}

TEST_F(JobHandler, ALostConnectionIsReportedAfterTheAnswerBeingDeliveredAndNobodyWaitsForIt)
{
    const auto child = ConnectedChild();
    win::Event delivering(win::Event::Kind::ManualReset);
    const auto overtaken = AnswerSlowly(*child, [&] { delivering.Set(); });
    std::atomic<int> commands = 0;
    // Starts out huge, so that the check below fails if the loss was never reported and timed.
    std::atomic<ULONGLONG> closing = INFINITE;
    handler->beforeAnswer.Set([&](const std::wstring& reference) {
        // The first command passes straight through. The second waits until the first one's answer
        // is being delivered and only then loses the connection, so that the loss falls into the
        // middle of a delivery.
        if (++commands == 1 || !delivering.Wait(Patience))
            return;
        const ULONGLONG start = GetTickCount64();
        handler->OnConnectionClosed(reference);
        closing = GetTickCount64() - start;
        throw CBaseException("Device", ErrorCode::FdtCommunicationError, L"<FDT/>");
    });

    const Request answered = child->BeginCommand(1);
    const Request lost = child->BeginCommand(2);
    EXPECT_TRUE(child->WaitForAbort());
    EXPECT_FALSE(*overtaken);
    // The delivery takes 300 ms, so a report that waited for it would come out far above this
    // limit of 100 ms.
    EXPECT_LT(closing, SlowAnswer.count() / 3);
    EXPECT_TRUE(child->Await(answered).Ok());
    EXPECT_FALSE(child->IsAnswered(lost));
    EXPECT_THAT(child->Aborts(), ElementsAre(child->Reference()));
}

TEST_F(JobHandler, ConnectionsEndedByAStopOrAnAbortOfAllAreReportedAfterTheirLastAnswer)
{
    struct Case {
        const char* name;
        bool insideTheAnswer;
        std::function<void(CJobHandlerBase&)> end;
    };
    const Case cases[] = {
        {"abort all, inside", true, [](CJobHandlerBase& ending) { ending.AbortAllConnections(NotifyRequesters::Yes); }},
        {"stop and start, inside", true,
         [](CJobHandlerBase& ending) {
             ending.Stop(NotifyRequesters::Yes);
             ending.Start();
         }},
        {"stop and start, outside", false,
         [](CJobHandlerBase& ending) {
             ending.Stop(NotifyRequesters::Yes);
             ending.Start();
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The gate was left open by the round before, and the command below would run straight
        // past it.
        gate.Reset();
        const auto child = ConnectedChild();
        const auto overtaken = AnswerSlowly(*child, [&] {
            if (test.insideTheAnswer)
                test.end(*handler);
        });
        const Request request = BeginHeldCommand(*child);
        // An end from outside runs on this thread while the command is held at the gate, so
        // another thread has to open it. The delay lets the end begin first.
        std::jthread opener([this] {
            Sleep(50);
            gate.Set();
        });
        if (!test.insideTheAnswer)
            test.end(*handler);

        // A stop from outside may end the connection while the answer waits for the finishing worker, and the answer
        // then goes with the connection. One that is delivered comes before the notice, and none comes after it.
        EXPECT_TRUE(child->WaitForAbort());
        // Taken once the notice has arrived. The second look, after the child has been let go of,
        // must give the same result, or an answer has come behind the notice.
        const bool answered = child->IsAnswered(request);
        EXPECT_TRUE(answered || !test.insideTheAnswer);
        EXPECT_FALSE(*overtaken);
        EXPECT_THAT(child->Aborts(), ElementsAre(child->Reference()));
        EXPECT_TRUE(IsLetGo(*child));
        EXPECT_EQ(child->IsAnswered(request), answered);
        if (answered) {
            EXPECT_TRUE(child->Await(request).Ok());
        }
        // The action would end the handler again at the next answer. With it and the hook gone, a
        // new child shows that the handler still works after each kind of end.
        child->OnAnswer({});
        handler->beforeAnswer.Set({});
        EXPECT_TRUE(ConnectedChild()->Command(1).Ok());
    }
}

// The finishing worker can't wait for itself, but what it has still to deliver needs only the handler, which lives on.
TEST_F(JobHandler, AStopInsideAnAnswerDeliversTheAnswersBehindIt)
{
    const auto child = ConnectedChild();
    const auto newcomer = NewChild();
    const win::Event& connected = SignalAnotherConnection(*child);
    Request connect;
    child->OnAnswer([&](const Answer&) {
        // The connect is sent from inside the answer, and this thread then blocks until the device
        // has dealt with it. Its answer is therefore waiting behind the current one when the stop
        // comes: the newcomer must first hear that it is connected and then that the connection
        // has ended.
        connect = newcomer->BeginConnect();
        if (!connected.Wait(Patience))
            return;
        handler->Stop(NotifyRequesters::Yes);
        handler->Start();
    });

    EXPECT_TRUE(child->Command(1).Ok());
    EXPECT_TRUE(child->WaitForAbort());
    EXPECT_TRUE(newcomer->Await(connect, testbench::Timeout(Patience)).Ok());
    EXPECT_TRUE(newcomer->WaitForAbort());
    EXPECT_THAT(newcomer->Aborts(), ElementsAre(newcomer->Reference()));
    EXPECT_TRUE(IsLetGo(*newcomer));
}

TEST_F(JobHandler, AbortingAllTellsTheRequestersOnlyWhenAsked)
{
    // The count of aborts runs on from one round to the next, so the silent round comes first: it
    // leaves 0, and the round with notices then makes it 2.
    for (const NotifyRequesters notify : {NotifyRequesters::No, NotifyRequesters::Yes}) {
        const bool told = notify == NotifyRequesters::Yes;
        const std::unique_ptr<ChildDtm> children[] = {ConnectedChild(), ConnectedChild()};
        handler->AbortAllConnections(notify);
        for (const auto& child : children) {
            EXPECT_TRUE(IsLetGo(*child));
            EXPECT_EQ(child->Aborts(), told ? std::vector{child->Reference()} : std::vector<std::wstring>());
        }
        EXPECT_EQ(handler->aborted, told ? 2 : 0);
    }
}

TEST_F(JobHandler, AConnectWhoseConnectionIsLostBeforeItsAnswerFails)
{
    const auto child = ConnectedChild();
    const auto newcomer = NewChild();
    const win::Event& connected = SignalAnotherConnection(*child);

    // This thread takes no answer before the abort, so the first one holds up the second.
    child->BeginCommand(1);
    const Request connect = newcomer->BeginConnect();
    connected.Wait();
    handler->AbortAllConnections(NotifyRequesters::Yes);

    // The device did open the connection, but the abort of all ended it before the child could
    // learn its reference. The connect fails, and a notice would mean nothing to the child.
    EXPECT_EQ(newcomer->Await(connect).error, L"noConnection");
    EXPECT_TRUE(IsLetGo(*newcomer));
    handler->Stop();
    EXPECT_THAT(newcomer->Aborts(), IsEmpty()); // of a reference that it never received
    EXPECT_THAT(child->Aborts(), ElementsAre(child->Reference()));
}

// Nobody could use or end a connection whose requester never heard of it.
TEST_F(JobHandler, AConnectionWhoseAnswerCannotBeDeliveredEndsAtOnce)
{
    const auto child = ConnectedChild();
    auto newcomer = NewChild({.ownThread = true});
    const int executed = handler->executed;
    handler->beforeAnswer.Set([this](const std::wstring&) { gate.Wait(); });
    EXPECT_TRUE(newcomer->BeginConnect().accepted);
    EXPECT_TRUE(PumpUntil([&] { return handler->executed > executed; }));
    newcomer.reset(); // and its apartment with it
    // Read after the newcomer has gone and before the gate opens, so that the rise below comes
    // from the answer that can't be delivered.
    const int aborted = handler->aborted;
    gate.Set();

    EXPECT_TRUE(PumpUntil([&] { return handler->aborted > aborted; }));
    // The connection that is left belongs to the first child, which must not notice anything of
    // this.
    EXPECT_EQ(handler->GetConnectionList().GetCount(), 1U);
    EXPECT_TRUE(child->Command(1).Ok());
    EXPECT_THAT(child->Aborts(), IsEmpty());
}

// A device may have to act on its last disconnect, so the list must shrink when a disconnect is
// carried out and not when its answer arrives. The command and the first child's disconnect each
// see 2 connections, the second child's disconnect sees 1. The repeated disconnect of the first
// child adds no count.
TEST_F(JobHandler, TheLastDisconnectKnowsItEvenWhileTheAnswersWait)
{
    const auto first = ConnectedChild();
    const auto second = ConnectedChild();
    std::vector<size_t> counts;
    handler->beforeAnswer.Set([&](const std::wstring&) {
        counts.push_back(handler->GetConnectionList().GetCount());
        if (counts.size() == 3)
            gate.Set();
    });

    // This thread takes no answer until the gate opens, so the first one holds up the others.
    first->BeginCommand(1);
    first->BeginDisconnect();
    first->BeginDisconnect();
    const Request last = second->BeginDisconnect();
    gate.Wait();
    EXPECT_TRUE(second->Await(last).Ok());
    EXPECT_THAT(counts, ElementsAre(2, 2, 1));
}

// Once its disconnect has been carried out, a connection has nothing left that an abort or a stop could end. Until
// then the disconnect ends with the connection.
TEST_F(JobHandler, ADisconnectIsAnsweredOnceCarriedOutAndElseEndsWithItsConnection)
{
    struct Case {
        const char* name;
        bool told;
        std::function<void(CJobHandlerBase&, ChildDtm&)> end;
    };
    const Case cases[] = {
        {"stop", true,
         [](CJobHandlerBase& ending, ChildDtm&) {
             ending.Stop(NotifyRequesters::Yes);
             ending.Start();
         }},
        {"abort of all", true,
         [](CJobHandlerBase& ending, ChildDtm&) { ending.AbortAllConnections(NotifyRequesters::Yes); }},
        {"loss that a job reports", true,
         [](CJobHandlerBase& ending, ChildDtm& child) { ending.OnConnectionClosed(child.Reference()); }},
        {"the child's own abort", false, [](CJobHandlerBase&, ChildDtm& child) { child.Abort(); }},
    };
    for (const Case& test : cases) {
        for (const bool carriedOut : {true, false}) {
            SCOPED_TRACE(testing::Message() << test.name << (carriedOut ? ", carried out" : ", waiting"));
            gate.Reset();
            const auto child = ConnectedChild();
            const auto other = ConnectedChild();
            Request disconnect;
            if (carriedOut) {
                // This thread takes no answer until the end has begun, so the command's answer holds up the
                // disconnect's.
                const win::Event& passed = SignalAnotherConnection(*child);
                child->BeginCommand(1);
                disconnect = child->BeginDisconnect();
                // Queued behind the disconnect, so the signal from this command shows that the
                // disconnect has been carried out, while its answer still waits for this thread.
                other->BeginCommand(1);
                ASSERT_TRUE(passed.Wait(Patience));
            } else {
                // Keeps the device busy, so that the disconnect is still waiting for its turn when
                // the end comes.
                BeginHeldCommand(*child);
                disconnect = child->BeginDisconnect();
            }
            std::jthread opener([this] {
                Sleep(50);
                gate.Set();
            });
            test.end(*handler, *child);

            if (carriedOut) {
                // The connection was already gone when the end came, so the disconnect succeeds
                // and there is nothing to report an abort of.
                EXPECT_TRUE(child->Await(disconnect, testbench::Timeout(Patience)).Ok());
                EXPECT_THAT(child->Aborts(), IsEmpty());
            }
            EXPECT_TRUE(IsLetGo(*child));
            if (!carriedOut) {
                EXPECT_FALSE(child->IsAnswered(disconnect));
                EXPECT_EQ(child->Aborts(), test.told ? std::vector{child->Reference()} : std::vector<std::wstring>());
            }
            handler->beforeAnswer.Set({});
            // Left in place, this hook would compare with the old child's reference, and the
            // connects of the next round would set the event before their disconnect has run.
            handler->afterAnswer.Set({});
        }
    }
}

TEST_F(JobHandler, StopDropsCommandsAnswersConnectsAndLetsGoOfEveryChild)
{
    const auto child = ConnectedChild();
    const auto newcomer = NewChild();
    BeginHeldCommand(*child);
    const Request waiting = child->BeginCommand(2);
    const Request connect = newcomer->BeginConnect();

    // The device stays busy until Stop has begun, which shows in a refusal.
    std::jthread opener([this] {
        // Each scan that is accepted shows that the stop hasn't begun, so it is tried again after
        // a millisecond. The first refusal starts the countdown to the opening of the gate.
        while (handler->SubTopologyScanRequest(L"probe", nullptr))
            Sleep(1);
        Sleep(50);
        gate.Set();
    });
    handler->Stop();

    // Checked without pumping, so the stop must have answered the waiting connect before it
    // returned. The waiting command gets no answer, and as no notices were asked for, the child
    // isn't told of an abort either.
    EXPECT_TRUE(newcomer->IsAnswered(connect));
    EXPECT_FALSE(child->IsAnswered(waiting));
    EXPECT_THAT(child->Aborts(), IsEmpty());
    EXPECT_TRUE(IsLetGo(*child));
    EXPECT_TRUE(IsLetGo(*newcomer));
}

TEST_F(JobHandler, TheDtmMayBeDestroyedInsideAnAnswer)
{
    const auto child = ConnectedChild();
    const auto newcomer = NewChild();
    // Runs in the middle of a delivery, with a connect and a scan requested behind the command.
    // The answer under way still counts as delivered, both children are let go of, and a later
    // command is refused although the handler is gone.
    child->OnAnswer([this](const Answer&) {
        handler.reset();
        dtm.reset();
    });
    const Request request = child->BeginCommand(1);
    newcomer->BeginConnect();
    handler->SubTopologyScanRequest(L"scan", nullptr);

    EXPECT_TRUE(child->Await(request).Ok());
    EXPECT_TRUE(IsLetGo(*child));
    EXPECT_TRUE(IsLetGo(*newcomer));
    EXPECT_EQ(child->Command(1).outcome, Outcome::Refused);
}

// What a handler that is destroyed from its worker leaves to that worker.
class FailingRelease final : public CJobDestroyConnection {
    using CJobDestroyConnection::CJobDestroyConnection;

    void Finish() override
    {
        // The real work comes first, so the connection is let go of, and the exception then has to
        // be dealt with by the worker.
        CJobDestroyConnection::Finish();
        throw std::runtime_error("release failed");
    }
};

TEST_F(JobHandler, AWorkerThatOutlivesItsHandlerNeedsNothingOfIt)
{
    const auto child = ConnectedChild();
    const LogCapture log;
    child->OnAnswer([&](const Answer&) {
        // Queued during the answer, so it runs after the handler and the DTM have been destroyed.
        handler->QueueFinish(std::make_shared<FailingRelease>(handler->GetConnectionList().Find(child->Reference())));
        handler.reset();
        dtm.reset();
    });
    EXPECT_TRUE(child->Command(1).Ok());
    EXPECT_TRUE(PumpUntil([&] { return log.Count(LogLevel::Error, L"release failed") > 0; }));
    EXPECT_TRUE(IsLetGo(*child));
    const std::vector<LogRecord> records = log.Records(LogLevel::Error);
    ASSERT_EQ(records.size(), 1U);
    // The tag was taken from a DTM that no longer exists, so the worker must carry what it needs
    // for the log itself.
    EXPECT_EQ(records[0].source, L"Tag");
}

TEST_F(JobHandler, AnOwnerThatIsReleasedWhileAJobRunsEndsAfterIt)
{
    const auto child = NewChild();
    const auto newcomer = NewChild();
    std::atomic<int> executedAtEnd = 0;
    // This pointer doesn't own the handler, which stays with the fixture: its deleter stops the
    // handler and notes how many jobs had run. By then a connect and a command have been counted,
    // so 0 can only mean that the deleter hasn't run.
    std::shared_ptr<ScriptedHandler> owner(handler.get(), [&](ScriptedHandler* ending) {
        ending->Stop();
        executedAtEnd = ending->executed.load();
    });
    // The fixture started the handler without an owner, so it is stopped and started again with
    // one.
    handler->Stop();
    handler->Start(owner);
    ASSERT_TRUE(child->Connect().Ok());
    BeginHeldCommand(*child);
    newcomer->BeginConnect();

    owner.reset();
    // The test has dropped its pointer, but the running job keeps the owner alive, so the stop
    // waits until the gate lets that job finish.
    EXPECT_EQ(executedAtEnd, 0);
    gate.Set();
    EXPECT_TRUE(PumpUntil([&] { return executedAtEnd > 0; }));
    EXPECT_TRUE(IsLetGo(*child));
    EXPECT_TRUE(IsLetGo(*newcomer));
    handler->Stop();
    // No job may run once the owner has ended, so the count must be what the deleter saw.
    EXPECT_EQ(handler->executed, executedAtEnd);
}

// Every accepted request ends once, whichever thread stops the handler: here its own execute worker, inside a
// connect, with another connect queued behind it.
TEST_F(JobHandler, AStopOnTheExecuteWorkerEndsTheConnectUnderWayAndTheOnesBehindIt)
{
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart);
        const auto first = NewChild();
        const auto second = NewChild();
        std::atomic<bool> stopped = false;
        handler->beforeAnswer.Set([&, restart](const std::wstring&) {
            gate.Wait();
            // The first connect stops the handler; should the second ever get this far, it passes
            // without another stop. The gate holds the first until the second has been queued.
            if (stopped.exchange(true))
                return;
            handler->Stop(NotifyRequesters::Yes);
            if (restart)
                handler->Start();
        });
        const int executed = handler->executed;
        const Request connect = first->BeginConnect();
        ASSERT_TRUE(PumpUntil([&] { return handler->executed > executed; }));
        const Request queued = second->BeginConnect();
        gate.Set();

        EXPECT_EQ(first->Await(connect).error, L"noConnection");
        EXPECT_EQ(second->Await(queued).error, L"noConnection");
        gate.Reset();
        // The hook refers to this round's flag, which ends with the round.
        handler->beforeAnswer.Set({});
        handler->Start();
        EXPECT_EQ(handler->GetConnectionList().GetCount(), 0U);
        EXPECT_TRUE(IsLetGo(*first));
        EXPECT_TRUE(IsLetGo(*second));
        // The failed answer is all that the child hears: no notice for a connection it never had,
        // and no second answer.
        EXPECT_THAT(first->Aborts(), IsEmpty());
        EXPECT_THAT(first->StrayAnswers(), IsEmpty());
        EXPECT_TRUE(NewChild()->Connect().Ok());
    }
}

// The finishing worker delivers the answers behind the one in which the DTM is destroyed, while the handler lives.
TEST_F(JobHandler, TheDtmDestroyedInsideAConnectAnswerStillAnswersTheConnectBehindIt)
{
    const auto first = NewChild();
    const auto second = NewChild();
    handler->beforeAnswer.Set([&](const std::wstring&) { gate.Wait(); });
    first->OnAnswer([this](const Answer&) {
        handler.reset();
        dtm.reset();
    });
    const int executed = handler->executed;
    const Request connect = first->BeginConnect();
    ASSERT_TRUE(PumpUntil([&] { return handler->executed > executed; }));
    const Request behind = second->BeginConnect();
    gate.Set();
    EXPECT_TRUE(first->Await(connect).Ok());
    const Answer answer = second->Await(behind);
    // Whether the second connect succeeds depends on how far the device got before the handler
    // went, so the test asks only that it is answered at all.
    EXPECT_NE(answer.outcome, Outcome::Unanswered);
    EXPECT_TRUE(IsLetGo(*second));
}

// The handler may be gone once the answer has been delivered, or has failed.
TEST_F(JobHandler, ARequesterThatDestroysTheDtmInsideItsConnectAnswerAndFailsIt)
{
    const auto child = NewChild();
    child->OnAnswer([this](const Answer&) {
        handler.reset();
        dtm.reset();
        // The exception leaves the callback when the handler and the DTM are gone, so whatever
        // follows a failed delivery must not need them. The child has recorded the answer by then,
        // and it is let go of as usual.
        throw std::runtime_error("refused after all");
    });
    const Request connect = child->BeginConnect();
    EXPECT_TRUE(child->Await(connect).Ok());
    EXPECT_TRUE(IsLetGo(*child));
}

} // namespace
