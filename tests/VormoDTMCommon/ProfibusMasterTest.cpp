/*
 * Sends a child's connects, reads, writes, disconnects and aborts through the master DTM to a
 * simulated controller, and checks what the child is answered, which frames arrive, and what is
 * slept and logged. The fixture opens two connections and then empties the request list, so counts
 * cover the test's own traffic. Faults and held replies must be set on the controller before the
 * request they are to hit. Requests started with a Begin call run on while the test pumps, so
 * tests wait for a condition between steps. The last two tests use the Ethernet driver and the XML
 * builder directly, without a DTM.
 */
#include "VormoDTMCommon/profibus_master/VormoMasterBase.h"

#include "testbench/child/ChildDtm.h"
#include "testbench/plant/Plant.h"
#include "tests/support/devices/AnswerMatchers.h"
#include "tests/support/devices/HeldAnswers.h"
#include "tests/support/devices/InProcessDtm.h"
#include "tests/support/foundation/Matchers.h"

namespace testbench {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The trailing zero byte is data too: a reply that loses it no longer equals the record, which a
// full read shows as 01AB00.
const Bytes Record{0x01, 0xAB, 0x00};

class ProfibusMaster : public InProcessDtm<profibus_master::VormoMasterBase> {
protected:
    void SetUp() override
    {
        // Only address 12 gets a slave and a record. The sibling connects at address 13 all the
        // same.
        controller.AddProfibusSlave(7, 12).Write(3, 1, Record);
        Link(dtm, controller);
        ASSERT_THAT(child.Connect(), IsResponse());
        ASSERT_THAT(sibling.Connect(), IsResponse());
        // The two connects have sent requests of their own, which would otherwise be counted by
        // the tests. The running number at the head of the frames is not set back by this.
        controller.ClearRequests();
    }

    size_t Count(Service service) const
    {
        return std::ranges::count(controller.Requests(), service, &ControllerRequest::service);
    }

    // A child of a slave behind another master module.
    void ConnectNeighbour()
    {
        // Slot 8 repeats address 12, so only the slot tells the neighbour's slave from the
        // child's.
        controller.AddProfibusSlave(8, 12).Write(3, 1, Record);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_THAT(neighbour.Connect(), IsResponse());
        controller.ClearRequests();
    }

    // A write that the controller never confirms, and whose first reply is held until the test lets it go.
    Request HoldAnUnconfirmedWrite()
    {
        // The fault stays in force for all writes, so a second attempt would fail too and show up
        // as a second request. That is what lets the callers prove that nothing was repeated.
        controller.FailNext(Fault::HangUp, Always, Service::Write);
        controller.HoldReplies(Service::Write);
        const Request write = child.BeginWrite(4, 2, {0xCA, 0xFE});
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // Request, hence EXPECT.
        EXPECT_TRUE(PumpUntil([&] { return Count(Service::Write) == 1; }));
        return write;
    }

    // Members are destroyed in reverse order, so the controller outlives the children. The
    // children's channels are fetched from the DTM here, during construction, before SetUp links
    // it to the controller.
    Controller controller;
    ChildDtm child{frame, dtm.Channel(SlotName(7)), {.protocol = Protocol::Profibus, .address = 12}};
    ChildDtm sibling{frame, dtm.Channel(SlotName(7)), {.protocol = Protocol::Profibus, .address = 13}};
    ChildDtm neighbour{frame, dtm.Channel(SlotName(8)), {.protocol = Protocol::Profibus, .address = 12}};
};

TEST_F(ProfibusMaster, EachTransactionIsAProbeAndOneRequest)
{
    EXPECT_THAT(child.Write(4, 2, {0xCA, 0xFE}), IsResponse());
    const Answer read = child.Read(3, 1);
    EXPECT_THAT(read.document,
                IsSameXml(FdtDocument(L"FDTProfibusDPV1CommunicationSchema",
                                      L"<ReadResponse slot='3' index='1' errorCode='000000' communicationReference='" +
                                          child.Reference() +
                                          L"'><fdt:CommunicationData byteArray='01AB00'/></ReadResponse>")));
    std::vector<std::wstring> sent;
    for (const ControllerRequest& request : controller.Requests())
        sent.push_back(CConversions::to_hex_string(request.raw));
    // Probe, write, probe, read: the leading number rises by one with each frame, here from 4 to
    // 7. The write ends in slot 04, index 02, length 02 and the data CAFE; the read names slot 03
    // and index 01.
    EXPECT_THAT(sent, ElementsAre(L"0000000410000000FF00FF0000FF0000", L"000000051000000001000700010C0000040202CAFE",
                                  L"0000000610000000FF00FF0000FF0000", L"000000071000000001000700020C00000301F0"));
    // Pauses belong to repeated attempts alone, so two good transactions sleep for nothing.
    EXPECT_EQ(clock.TakeMillisecondsSlept(), 0);
}

TEST_F(ProfibusMaster, OneBadReplyCostsOnePause)
{
    for (const Fault fault : {Fault::HangUp, Fault::Truncated, Fault::CutByReset, Fault::WrongSequence,
                              Fault::WrongMarker, Fault::WrongState, Fault::TooMuchData}) {
        SCOPED_TRACE(fault);
        controller.FailNext(fault, 1, Service::Read);
        EXPECT_THAT(child.Read(3, 1), CarriesData(Record));
        // Taking the sum also starts it anew; otherwise the second fault would show 600.
        EXPECT_EQ(clock.TakeMillisecondsSlept(), 300);
    }
    // Two faults, one pause: the hang-up on the probe costs the 300 ms, while the reply that comes
    // in two parts is put together within the same attempt.
    controller.FailNext(Fault::HangUp, 1, Service::Probe);
    controller.FailNext(Fault::Split, 1, Service::Read);
    EXPECT_THAT(child.Read(3, 1), CarriesData(Record));
    EXPECT_EQ(clock.TakeMillisecondsSlept(), 300);
    // An empty record is a valid result, so the child gets a response without bytes and not an
    // error.
    controller.FailNext(Fault::NoData);
    EXPECT_THAT(child.Read(3, 1), CarriesData(Bytes()));
}

TEST_F(ProfibusMaster, AReadWaitsForDataThatComesAfterItsHeader)
{
    controller.FailNext(Fault::SplitAfterHeader, 1, Service::Read);
    EXPECT_THAT(child.Read(3, 1), CarriesData(Record));
    // The faults are used up in order: the first attempt gets too much data and is repeated, the
    // second gets its data late. The sum taken below covers both reads of this test, so 300 means
    // that neither late delivery caused a pause.
    controller.FailNext(Fault::TooMuchData, 1, Service::Read);
    controller.FailNext(Fault::SplitAfterHeader, 1, Service::Read);
    EXPECT_THAT(child.Read(3, 1), CarriesData(Record));
    EXPECT_EQ(clock.TakeMillisecondsSlept(), 300);
}

// The record's end is the controller's silence or its hang-up; a reset tells only that the record is lost.
TEST_F(ProfibusMaster, ARecordCutByAResetIsAFailedRead)
{
    controller.FailNext(Fault::CutByReset, Always, Service::Read);
    const Request read = child.BeginRead(3, 1);
    ASSERT_TRUE(child.WaitForAbort() && sibling.WaitForAbort());
    // The zero timeout waits for nothing more: once the abort has come, the read must already be
    // settled without an answer.
    EXPECT_EQ(child.Await(read, Timeout{0}).outcome, Outcome::Unanswered);
    EXPECT_EQ(Count(Service::Read), 12U);
    // Both connections end, yet the loss of the controller is logged once and not once per
    // connection.
    EXPECT_EQ(log.Count(LogLevel::Warning, L"controller"), 1U);
    // The state may change only after the aborts have reached the children, so it is pumped for.
    EXPECT_TRUE(PumpUntil([&] { return dtm.State() == L"CommunicationSet"; }));
}

TEST_F(ProfibusMaster, AnErrorThatLeavesTheSlaveReachableClosesNothing)
{
    // Error 4 is reported after a single read, error 6 only after a second one. The fault is set
    // for exactly that many reads, so one read more would succeed and the expected error would not
    // come.
    for (const auto& [error, reads] : {std::pair{4, 1U}, {6, 2U}}) {
        controller.ClearRequests();
        controller.SetErrorByte(error);
        controller.FailNext(Fault::ErrorByte, reads, Service::Read);
        EXPECT_THAT(child.Read(3, 1), IsCommunicationError(L"unknownError"));
        EXPECT_EQ(Count(Service::Read), reads);
    }
    EXPECT_THAT(child.Aborts(), IsEmpty());
}

TEST_F(ProfibusMaster, ALostSlaveClosesItsOwnConnectionAfterSixAttempts)
{
    controller.SetErrorByte(7);
    controller.FailNext(Fault::ErrorByte, Always, Service::Read);
    child.BeginRead(3, 1);
    ASSERT_TRUE(child.WaitForAbort());
    // The six attempts make 12 reads. A pause lies between each read and the next but none follows
    // the last, which gives 11 pauses or 3300 ms.
    EXPECT_EQ(Count(Service::Read), 12U);
    EXPECT_EQ(clock.TakeMillisecondsSlept(), 11 * 300);
    EXPECT_EQ(log.Count(LogLevel::Warning, child.Reference()), 1U);
    EXPECT_EQ(log.Count(LogLevel::Warning, L"error 7"), 1U);
    EXPECT_THAT(sibling.Aborts(), IsEmpty());
    // The sibling's connection keeps the DTM online. Only when that last one is closed does the
    // state fall back to CommunicationSet.
    EXPECT_EQ(dtm.State(), L"Online");
    EXPECT_THAT(sibling.Disconnect(), IsResponse());
    EXPECT_EQ(dtm.State(), L"CommunicationSet");
}

TEST_F(ProfibusMaster, ALostControllerClosesAllConnectionsAndRefusesNewOnes)
{
    controller.Stop();
    child.BeginRead(3, 1);
    ASSERT_TRUE(child.WaitForAbort() && sibling.WaitForAbort());
    EXPECT_TRUE(PumpUntil([&] { return dtm.State() == L"CommunicationSet"; }));
    // One warning for each connection and one for the controller, however many attempts failed
    // before.
    for (const std::wstring& part : {child.Reference(), sibling.Reference(), std::wstring(L"controller")})
        EXPECT_EQ(log.Count(LogLevel::Warning, part), 1U) << part;
    EXPECT_THAT(child.Connect(), IsCommunicationError(L"noConnection"));

    // The loss is not final: the same child can connect again and read as soon as the controller
    // answers.
    controller.Start();
    EXPECT_THAT(child.Connect(), IsResponse());
    EXPECT_THAT(child.Read(3, 1), CarriesData(Record));
}

// The child is slow to take the answer to its read, so the answer to its disconnect waits behind it while a sibling's
// read finds the controller gone and ends every connection.
TEST_F(ProfibusMaster, ADisconnectThatHasBeenCarriedOutIsAnsweredWhenTheControllerIsLostBehindIt)
{
    ChildDtm slow{frame, dtm.Channel(SlotName(7)), {.protocol = Protocol::Profibus, .address = 12, .ownThread = true}};
    ASSERT_THAT(slow.Connect(), IsResponse());
    // Its apartment serves nothing else while it holds an answer, so both requests go first.
    const HeldAnswers held(slow);
    controller.ClearRequests();
    controller.HoldReplies(Service::Read);
    const Request read = slow.BeginRead(3, 1);
    const Request disconnect = slow.BeginDisconnect();
    // The read must have reached the controller before its reply is released, and the answer must
    // be stuck in delivery before the controller fails. Otherwise the disconnect would not be
    // waiting behind it.
    ASSERT_TRUE(PumpUntil([&] { return Count(Service::Read) == 1; }));
    controller.ReleaseReplies();
    ASSERT_TRUE(PumpUntil([&] { return held.IsDelivering(); }));

    controller.ClearRequests();
    // Six failed probes use up the sibling's attempts and count as 1 to 6. The newcomer's probe is
    // the seventh and succeeds, so a count of 7 proves that the loss has been dealt with.
    controller.FailNext(Fault::HangUp, 6, Service::Probe);
    sibling.BeginRead(3, 1);
    // Its probe comes once the sibling's read has ended all that it ends.
    ChildDtm newcomer{frame, dtm.Channel(SlotName(7)), {.protocol = Protocol::Profibus, .address = 13}};
    const Request connect = newcomer.BeginConnect();
    EXPECT_TRUE(PumpUntil([&] { return Count(Service::Probe) == 7; }));
    held.LetGo();

    EXPECT_THAT(slow.Await(read), CarriesData(Record));
    EXPECT_THAT(slow.Await(disconnect), IsResponse());
    EXPECT_TRUE(child.WaitForAbort() && sibling.WaitForAbort());
    // The disconnect had already closed this connection, so the loss must not reach it as an abort
    // as well.
    EXPECT_THAT(slow.Aborts(), IsEmpty());
    EXPECT_THAT(newcomer.Await(connect), IsResponse());
}

TEST_F(ProfibusMaster, AnAbortedWriteEndsWithTheExchangeUnderWayAndEndsNoOtherConnection)
{
    ConnectNeighbour();
    HoldAnUnconfirmedWrite();
    child.Abort();
    controller.ReleaseReplies();
    EXPECT_THAT(neighbour.Read(3, 1), CarriesData(Record));
    // The write under way is allowed to finish, but although it failed it is not repeated for a
    // connection that is gone.
    EXPECT_EQ(Count(Service::Write), 1U);
    EXPECT_THAT(sibling.Aborts(), IsEmpty());
    EXPECT_THAT(neighbour.Aborts(), IsEmpty());
    EXPECT_THAT(child.StrayAnswers(), IsEmpty());
}

TEST_F(ProfibusMaster, AReleaseEndsAWriteWithTheExchangeUnderWay)
{
    const Request write = HoldAnUnconfirmedWrite();
    ASSERT_TRUE(dtm.PrepareToReleaseCommunication());
    // The handler refuses requests from the moment that it begins to stop.
    EXPECT_TRUE(PumpUntil([&] { return !sibling.BeginRead(3, 1).accepted; }));
    controller.ReleaseReplies();
    ASSERT_TRUE(dtm.WaitUntilPreparedToReleaseCommunication());
    EXPECT_EQ(Count(Service::Write), 1U);
    // Both endings are accepted, no answer at all or an abort error, but one of them must be
    // settled by now.
    const Answer answer = child.Await(write, Timeout{0});
    EXPECT_TRUE(answer.outcome == Outcome::Unanswered || answer.error == L"abort") << answer;
    EXPECT_TRUE(child.WaitForAbort() && sibling.WaitForAbort());
    EXPECT_TRUE(dtm.ReleaseCommunication());
}

TEST_F(ProfibusMaster, RefusesWhatIsNeitherReadNorWriteAndAWriteOfNoOrTooManyBytesAlone)
{
    EXPECT_FALSE(child
                     .BeginTransaction(L"<FDT><Other slot='1' index='1' communicationReference='" + child.Reference() +
                                       L"'/></FDT>")
                     .accepted);
    EXPECT_FALSE(dtm.Scan(SlotName(7)));
    EXPECT_THAT(child.Write(4, 2, Bytes(232, 1)), IsResponse());
    // This also empties the request list, so the check below covers just the two refused sizes and
    // not the write of 232 bytes, which is the largest accepted.
    ConnectNeighbour();
    for (const size_t size : {0U, 233U})
        EXPECT_THAT(child.Write(4, 2, Bytes(size, 1)), IsCommunicationError(L"unknownError")) << size;
    EXPECT_THAT(controller.Requests(), IsEmpty());
    for (const ChildDtm* other : {&child, &sibling, &neighbour})
        EXPECT_THAT(other->Aborts(), IsEmpty());
    EXPECT_EQ(dtm.State(), L"Online");
}

// A reply that is whole by its size, or an error header, needs nothing more: a reset behind it loses nothing, and the
// request that it confirms is not sent again.
TEST(ProfibusOverEthernetDriver, AWholeReplyThatAResetFollowsCounts)
{
    Controller controller;
    controller.AddProfibusSlave(7, 12);
    TestClock clock;
    clock.SetLag(std::chrono::milliseconds(50)); // the reset behind a reply has come before the wait for the reply
    profibus_master::ProfibusOverEthernetDriver driver(clock);
    driver.SetTarget({{127, 0, 0, 1}, controller.Port()});
    const profibus_master::RecordAddress address{7, 12, {4, 2}};
    const auto goOn = [] { return true; };
    const auto count = [&](Service service) {
        return std::ranges::count(controller.Requests(), service, &ControllerRequest::service);
    };

    controller.FailNext(Fault::ResetAfterReply, 1, Service::Probe);
    EXPECT_TRUE(driver.Execute());
    controller.FailNext(Fault::ResetAfterReply, 1, Service::Write);
    // The callback would permit further attempts, so the count of one write shows that none was
    // needed.
    EXPECT_EQ(driver.WriteWithRetry(address, Bytes{0xCA, 0xFE}, goOn).code, 0);
    EXPECT_EQ(count(Service::Write), 1);
    controller.SetErrorByte(5);
    controller.FailNext(Fault::ErrorByte, 1, Service::Read);
    controller.FailNext(Fault::ResetAfterReply, 1, Service::Read);
    // Here the callback refuses to go on, so the result is not hidden by a later good attempt.
    EXPECT_EQ(driver.ReadWithRetry(address, [] { return false; }).code, 5);
    // Data may go on behind a header, so a reset before the quiet that ends them loses the record.
    controller.FailNext(Fault::ResetAfterReply, 1, Service::Read);
    EXPECT_EQ(driver.ReadWithRetry(address, [] { return false; }).code, 999);
}

TEST(DPV1XMLBuilder, WritesTheAdditionsOfFdt121OnlyFromThatVersionOn)
{
    CDPV1XMLBuilder builder;
    const Bytes redundant{8, 9};
    // The query takes every attribute, so a system tag written for the older version would appear
    // as a third value.
    EXPECT_THAT(ValuesAt(builder.CreateConnectRequest({1, 7}, L"tag"), L"//@*"), ElementsAre(L"1", L"7"));
    EXPECT_THAT(ValuesAt(builder.CreateConnectResponse({}, L"r", redundant), L"//@slaveAddress"), IsEmpty());

    builder.SetVersion({1, 2, 1, 0});
    // The tag holds a quote and an angle bracket, which must be escaped to come back unchanged
    // from the parsed document.
    EXPECT_THAT(ValuesAt(builder.CreateConnectRequest({}, L"a'<"), L"//@fdt:systemTag"), ElementsAre(L"a'<"));
    EXPECT_THAT(ValuesAt(builder.CreateConnectResponse({}, L"r", redundant, L"01"),
                         L"//@errorCode | //redundantAddresses/fdtparam:SlaveAddress/@slaveAddress"),
                ElementsAre(L"01", L"8", L"9"));
}

} // namespace
} // namespace testbench
