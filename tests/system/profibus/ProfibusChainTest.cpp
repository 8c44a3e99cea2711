/*
 * Tests two DTMs stacked in one frame: the child's commands go through the head, then through a
 * channel of the master, and on to a simulated controller. The fixture builds this chain anew for
 * each test, while one leftover check spans the whole suite. The tests steer from the far end, by
 * failing or holding the controller's replies or stopping it, and judge by what the child receives
 * and by the state that each DTM reports.
 */
#include "testbench/child/ChildDtm.h"
#include "testbench/plant/Plant.h"
#include "tests/support/devices/AnswerMatchers.h"
#include "tests/support/system/LeftoverCheck.h"

namespace testbench {
namespace {

using testing::IsEmpty;

constexpr int MasterSlot = 2;
constexpr int HeadAddress = 12;
// A queued command sends nothing to the controller, so there is no request to wait for, and the
// test pumps messages for a fixed time instead.
constexpr Timeout TimeToQueue{200};
const Bytes Data{0xCA, 0xFE};
const std::wstring Channel = ChannelName(5, 3);

// child -> Halvex -> Brunmak -> TCP -> controller
class Chain : public testing::Test {
protected:
    // Wine never lets go of a sink that a parent has put into the interface table, so the head's sink thread waits
    // out its ten seconds. One check after all cases costs that time only once.
    static void SetUpTestSuite()
    {
        leftovers.emplace(std::vector<std::wstring>{L"Halvex.dll", L"Brunmak.dll"}, std::chrono::seconds(20));
    }
    static void TearDownTestSuite() { leftovers.reset(); }

    Chain()
    {
        controller.AddProfibusHead(MasterSlot, HeadAddress).Plug(5, 3);
        master.StartNew();
        head.StartNew();
        // The chain is linked from the controller's end: the master gets its communication before
        // the head gets the master's channel, and the child comes last.
        Link(master, controller);
        LinkBelow(head, master.Communication(SlotName(MasterSlot)).Get(), HeadAddress);
        child.SetCommunication(head.Communication(Channel).Get());
    }

    // Runs before the members are destroyed, and so ends every test with a check that the child
    // got no stray answers.
    ~Chain() override { EXPECT_THAT(child.StrayAnswers(), IsEmpty()); }

    Answer Echo() { return child.Command(hart_command::Echo, Data); }

    // Returns with a command under way: its request is at the controller, and its reply waits for
    // ReleaseReplies. The connect comes before the hold, since it needs replies of its own.
    void HoldACommand()
    {
        EXPECT_THAT(child.Connect(), IsResponse());
        controller.HoldReplies();
        // Forgets the requests of the connect, which would otherwise end the wait below before the
        // command has arrived.
        controller.ClearRequests();
        child.BeginCommand(hart_command::Echo, Data);
        EXPECT_TRUE(PumpUntil([&] { return controller.RequestCount() > 0; }));
    }

    // Optional, so that it can be built before the first test and destroyed after the last one.
    static inline std::optional<LeftoverCheck> leftovers;
    // Members are destroyed in reverse: child, head, master, frame, controller. Each DTM thus
    // outlives what is linked above it.
    Controller controller;
    Frame frame;
    Dtm master{frame, prog_id::Brunmak};
    Dtm head{frame, prog_id::Halvex};
    ChildDtm child{frame};
};

TEST_F(Chain, AChildScansAndReadsAnInstrumentThroughBothDtms)
{
    EXPECT_EQ(ValueOf(head.Scan(Channel).value(), L"//@hartident:deviceTypeID"), L"7");
    ChildDtm instrument(frame, {.ownThread = true});
    ASSERT_TRUE(instrument.AttachTo(head.Channel(Channel)));
    ASSERT_THAT(instrument.Connect(), IsResponse());
    // The single fault must stay hidden from the instrument: its command still brings the data.
    controller.FailNext(Fault::HeadBusy);
    EXPECT_THAT(instrument.Command(hart_command::ReadPrimaryValue), CarriesData(Bytes{7, 0x40, 0x20, 0, 0}));
    controller.FailNext(Fault::BadCheckByte);
    EXPECT_THAT(instrument.Command(hart_command::Echo, Data), CarriesData(Data));
    // Both states in one comparison: the two DTMs go online with the instrument's connection and
    // return together when it ends.
    EXPECT_EQ(head.State() + master.State(), L"OnlineOnline");

    EXPECT_THAT(instrument.Disconnect(), IsResponse());
    EXPECT_EQ(head.State() + master.State(), L"CommunicationSetCommunicationSet");
    EXPECT_THAT(frame.ErrorMessages(), IsEmpty());
}

TEST_F(Chain, AChildOfTheMasterReadsWhatItWrote)
{
    controller.AddProfibusSlave(MasterSlot, 30);
    // This child hangs directly on the master's channel and bypasses the head.
    ChildDtm slave(frame, {.protocol = Protocol::Profibus, .address = 30});
    ASSERT_TRUE(slave.AttachTo(master.Channel(SlotName(MasterSlot))));
    ASSERT_THAT(slave.Connect(), IsResponse());
    EXPECT_THAT(slave.Write(1, 2, Data), IsResponse());
    EXPECT_THAT(slave.Read(1, 2), CarriesData(Data));
    EXPECT_EQ(ValueOf(slave.Disconnect().document, L"//@busAddress"), L"30");
}

TEST_F(Chain, ALostControllerAbortsEveryChildAndTheChainRecovers)
{
    ChildDtm sibling(frame, head.Channel(Channel));
    ASSERT_THAT(child.Connect(), IsResponse());
    ASSERT_THAT(sibling.Connect(), IsResponse());
    controller.Stop();
    // Gives the chain something to send, so that it meets the lost controller.
    child.BeginCommand(1);
    EXPECT_TRUE(child.WaitForAbort() && sibling.WaitForAbort());

    controller.Start();
    // Neither DTM is linked again: their settings outlast the loss, and a new connect is enough.
    ASSERT_THAT(child.Connect(), IsResponse());
    EXPECT_THAT(Echo(), CarriesData(Data));
}

TEST_F(Chain, TheHeadIsReleasedInTheMiddleOfACommand)
{
    HoldACommand();
    head.Close();
    controller.ReleaseReplies();
    EXPECT_EQ(master.State(), L"CommunicationSet");
}

TEST_F(Chain, TheMasterIsReleasedInTheMiddleOfACommand)
{
    HoldACommand();
    // Asked for while the reply is held, so the release begins with the command under way. The
    // reply is let through before the test waits for the master to be ready.
    ASSERT_TRUE(master.PrepareToReleaseCommunication());
    controller.ReleaseReplies();
    ASSERT_TRUE(master.WaitUntilPreparedToReleaseCommunication());
    ASSERT_TRUE(master.ReleaseCommunication());
    master.Close();
    EXPECT_TRUE(child.WaitForAbort());
}

TEST_F(Chain, TheMastersReleaseEndsACommandThatIsStillQueuedAndTheChainRecovers)
{
    controller.AddProfibusSlave(MasterSlot, 30);
    ChildDtm slave(frame, master.Channel(SlotName(MasterSlot)), {.protocol = Protocol::Profibus, .address = 30});
    ASSERT_THAT(slave.Connect(), IsResponse());
    ASSERT_THAT(child.Connect(), IsResponse());
    controller.HoldReplies();
    // Goes first and gets no reply, so the child's command has to queue behind it.
    slave.BeginWrite(1, 2, Data);
    child.BeginCommand(1);
    PumpFor(TimeToQueue);
    ASSERT_TRUE(master.PrepareToReleaseCommunication());
    // Gives the release time to reach the queued command before replies flow again and the queue
    // could move on.
    PumpFor(TimeToQueue);
    controller.ReleaseReplies();
    ASSERT_TRUE(master.WaitUntilPreparedToReleaseCommunication() && master.ReleaseCommunication());
    ASSERT_TRUE(child.WaitForAbort());

    // Only the master needs its communication again; the head keeps the channel it was given.
    Link(master, controller);
    ASSERT_THAT(child.Connect(), IsResponse());
    EXPECT_THAT(Echo(), CarriesData(Data));
}

// The frame can't release the communication of a head that it has let go of: the head releases it, and so ends its
// connection at the master and its child's connection.
TEST_F(Chain, AHeadThatTheFrameLetsGoOfOnlineEndsItsConnections)
{
    ASSERT_THAT(child.Connect(), IsResponse());
    ASSERT_EQ(master.State(), L"Online");

    head.Release();

    EXPECT_TRUE(child.WaitForAbort());
    EXPECT_TRUE(PumpUntil([&] { return master.State() == L"CommunicationSet"; }));
    EXPECT_TRUE(PumpUntil([&] { return !child.IsSinkHeld(); }));
}

} // namespace
} // namespace testbench
