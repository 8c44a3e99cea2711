#include "testbench/child/ChildDtm.h"
#include "testbench/plant/Plant.h"
#include "tests/support/devices/AnswerMatchers.h"
#include "tests/support/devices/ReleaseWhileGoingOnline.h"
#include "tests/support/foundation/Matchers.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace testbench {
namespace {

constexpr int Rounds = 20;
// Few, for the limit that ApartmentThread states.
constexpr int RoundsOfOwnApartments = 6;
constexpr int MasterSlot = 7;
constexpr int SlaveAddress = 12;

struct Kind {
    const wchar_t* progId;
    std::wstring channel;
    ChildOptions options;
    Request (*begin)(ChildDtm& child);
};

Request HartCommand(ChildDtm& child)
{
    return child.BeginCommand(1);
}

Request Dpv1Read(ChildDtm& child)
{
    return child.BeginRead(3, 1);
}

// A DTM is online exactly while a child holds a connection, whatever the children do at the same moment.
class OnlineRule : public testing::TestWithParam<Kind> {
protected:
    OnlineRule() : dtm(frame, GetParam().progId)
    {
        controller.AddProfinetHead(HeadA).Plug(5, 3);
        controller.AddProfibusSlave(MasterSlot, SlaveAddress).Write(3, 1, Bytes{0x01});
        dtm.StartNew();
        Link(dtm, controller);
    }

    ChildDtm NewChild(bool ownThread, ApartmentThread* apartment = nullptr)
    {
        ChildOptions options = GetParam().options;
        options.ownThread = ownThread;
        options.apartment = apartment;
        return ChildDtm(frame, dtm.Channel(GetParam().channel), options);
    }

    // The other child aborts, from its own thread, as soon as the controller has answered the next request.
    std::jthread AbortOnTheNextReply(ChildDtm& other)
    {
        auto replied = std::make_shared<win::Event>(win::Event::Kind::ManualReset);
        controller.Spoil([replied](Bytes&) { replied->Set(); });
        return std::jthread([&other, replied] {
            replied->Wait();
            other.Abort();
        });
    }

    Answer Ask(ChildDtm& child) { return child.Await(GetParam().begin(child)); }

    void ExpectState(bool connected) { EXPECT_EQ(dtm.State(), connected ? L"Online" : L"CommunicationSet"); }

    Controller controller;
    Frame frame;
    Dtm dtm;
};

// The other child of every round lives in the same apartment of its own, for the limit that ApartmentThread states.
TEST_P(OnlineRule, ANewcomersConnectMeetsTheOnlyOtherChildsAbort)
{
    ApartmentThread apartment;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        ChildDtm other = NewChild(true, &apartment);
        ChildDtm newcomer = NewChild(false);
        ASSERT_THAT(other.Connect(), IsResponse());
        {
            const std::jthread aborter = AbortOnTheNextReply(other);
            const bool connected = newcomer.Connect().Ok();
            controller.Spoil({});
            ExpectState(connected);
            if (!connected)
                continue;
        }
        EXPECT_THAT(Ask(newcomer), IsResponse());
        ExpectState(true);
        EXPECT_THAT(newcomer.Disconnect(), IsResponse());
        ExpectState(false);
    }
}

// The other child aborts from this thread, or from its own apartment, which ends with the round. It ends once the DTM
// has let go of the child: its answers come in order, after the abort's release of the connection. Wine drops a call
// that reaches an apartment while it ends, and its caller, the DTM's worker, would wait for ever.
TEST_P(OnlineRule, ADisconnectMeetsTheOnlyOtherChildsAbort)
{
    for (const bool ownThread : {false, true}) {
        for (int round = 0; round < (ownThread ? RoundsOfOwnApartments : Rounds); ++round) {
            SCOPED_TRACE(testing::Message() << "own thread " << ownThread << ", round " << round);
            ChildDtm other = NewChild(ownThread);
            ChildDtm leaving = NewChild(false);
            ASSERT_THAT(other.Connect(), IsResponse());
            ASSERT_THAT(leaving.Connect(), IsResponse());
            // The execute worker carries out the disconnect while the other connection is aborted.
            const Request disconnect = leaving.BeginDisconnect();
            std::atomic<bool> aborted = false;
            const auto abort = [&] {
                other.Abort();
                aborted = true;
            };
            const std::jthread aborter = ownThread ? std::jthread(abort) : (abort(), std::jthread());
            EXPECT_THAT(leaving.Await(disconnect), IsResponse());
            ASSERT_TRUE(PumpUntil([&] { return aborted.load(); }));
            EXPECT_TRUE(PumpUntil([&] { return dtm.State() == L"CommunicationSet"; }));
            EXPECT_THAT(leaving.Connect(), IsResponse());
            EXPECT_THAT(leaving.Disconnect(), IsResponse());
        }
    }
}

// The frame may connect a child as soon as it hears that the DTM goes offline, and wait there for the answer.
TEST_P(OnlineRule, ANewcomerThatConnectsWhileTheFrameHearsOfTheLastAbortFindsTheDtmOnline)
{
    ChildDtm other = NewChild(false);
    ChildDtm newcomer = NewChild(false);
    ASSERT_THAT(other.Connect(), IsResponse());
    std::optional<Answer> connect;
    frame.OnCall(Call::OnStateTransition, [&](const FrameCall& call) {
        const std::wstring state = NewStateOf(call);
        if (connect || (state != L"goingOffline" && state != L"communicationSet"))
            return;
        connect = newcomer.Connect();
    });
    other.Abort();
    frame.Behave();
    ASSERT_TRUE(connect);
    ASSERT_THAT(*connect, IsResponse());
    ExpectState(true);
    EXPECT_THAT(Ask(newcomer), IsResponse());
    ExpectState(true);
    EXPECT_THAT(newcomer.Disconnect(), IsResponse());
    ExpectState(false);
}

// A connect under way holds no connection yet. The frame's thread, deciding again after the last abort for the jobs
// that the frame ran meanwhile, leaves the DTM offline while one runs that is to fail.
TEST_P(OnlineRule, AConnectThatIsToFailLeavesTheDtmOfflineWhenTheLastAbortsDecisionIsMadeAgain)
{
    ChildDtm other = NewChild(false);
    ChildDtm newcomer = NewChild(false);
    ChildDtm stranger = NewChild(false);
    ASSERT_THAT(other.Connect(), IsResponse());
    std::optional<Request> connect;
    frame.OnCall(Call::OnStateTransition, [&](const FrameCall& call) {
        const std::wstring state = NewStateOf(call);
        if (connect || state != L"communicationSet")
            return;
        EXPECT_THAT(newcomer.Connect(), IsResponse());
        EXPECT_THAT(newcomer.Disconnect(), IsResponse());
        controller.FailNext(Fault::Silent);
        controller.ClearRequests();
        connect = stranger.BeginConnect();
        EXPECT_TRUE(PumpUntil([&] { return controller.RequestCount() > 0; }));
    });
    other.Abort();
    frame.Behave();
    ASSERT_TRUE(connect);
    ExpectState(false);
    EXPECT_THAT(stranger.Await(*connect), IsCommunicationError(L"noConnection"));
    ExpectState(false);
}

// The same with a third child's connect queued behind the request that the aborting child had under way, whose reply
// the controller holds until the frame hears of the end. The frame's connect runs after them, while the frame waits.
TEST_P(OnlineRule, ANewcomerConnectsWhileTheFrameHearsOfTheLastAbortWithAnotherJobQueued)
{
    ChildDtm other = NewChild(false);
    ChildDtm newcomer = NewChild(false);
    ChildDtm stranger = NewChild(false);
    ASSERT_THAT(other.Connect(), IsResponse());
    controller.ClearRequests();
    controller.HoldReplies();
    [[maybe_unused]] const Request held = GetParam().begin(other);
    ASSERT_TRUE(PumpUntil([&] { return controller.RequestCount() > 0; }));
    const Request queued = stranger.BeginConnect();
    std::optional<Answer> connect;
    frame.OnCall(Call::OnStateTransition, [&](const FrameCall& call) {
        if (connect || NewStateOf(call) != L"communicationSet")
            return;
        controller.ReleaseReplies();
        connect = newcomer.Connect(std::chrono::seconds(2));
    });
    other.Abort();
    frame.Behave();
    controller.ReleaseReplies();
    ASSERT_TRUE(connect);
    EXPECT_THAT(*connect, IsResponse());
    EXPECT_THAT(stranger.Await(queued), IsResponse());
    ExpectState(true);
    EXPECT_THAT(Ask(newcomer), IsResponse());
}

// The frame prepares to release the communication while it hears that the DTM goes online, after the last abort's
// decision saw the connection of a newcomer that connected meanwhile. The release ends that connection, and the frame,
// which releases the communication as soon as it hears that it may, finds the DTM offline for good.
TEST_P(OnlineRule, AReleaseWhileTheFrameHearsThatTheDtmGoesOnlineLeavesItOffline)
{
    ChildDtm other = NewChild(false);
    ChildDtm newcomer = NewChild(false);
    ASSERT_THAT(other.Connect(), IsResponse());
    EXPECT_EQ(ReleaseWhileGoingOnlineAgain(frame, dtm, other, newcomer), true);
    EXPECT_EQ(dtm.State(), L"Configured");
}

INSTANTIATE_TEST_SUITE_P(, OnlineRule,
                         testing::Values(Kind{prog_id::Ketlar, ChannelName(5, 3), {}, HartCommand},
                                         Kind{prog_id::Brunmak,
                                              SlotName(MasterSlot),
                                              {.protocol = Protocol::Profibus, .address = SlaveAddress},
                                              Dpv1Read}),
                         [](const auto& info) { return std::string(info.index == 0 ? "Ketlar" : "Brunmak"); });

} // namespace
} // namespace testbench
