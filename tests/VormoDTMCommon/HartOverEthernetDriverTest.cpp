/*
 * Drives the profinet_head driver against a simulated controller and checks what the controller
 * received as well as what the driver returned. The fixture aims one driver at a controller with
 * two redundant heads. Tests inject faults, call Execute for a probe or Transact for a write and a
 * read, then compare the recorded requests. The test clock stands in for real time, so waits can
 * be measured.
 */
#include "VormoDTMCommon/profinet_head/HartOverEthernetDriver.h"

#include "testbench/plant/Plant.h"
#include "tests/support/devices/TestClock.h"

namespace testbench {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Ipv4Address AddressA{127, 0, 0, 2};
constexpr Ipv4Address AddressB{127, 0, 0, 3};
const Bytes Identify{0x02, 0, 0, 0, 0x02};

// Has the same name as the class under test, so the driver has to be written with its namespace in
// here.
class HartOverEthernetDriver : public testing::Test {
protected:
    HartOverEthernetDriver()
    {
        controller.AddRedundantHeads(HeadA, HeadB).Plug(5, 3);
        driver.SetTarget({{127, 0, 0, 1}, controller.Port()});
        driver.SetHeadAddresses(AddressA, AddressB);
    }

    // The head, service and sequence number of each request since the last call.
    std::vector<std::string> TakeRequests()
    {
        std::vector<std::string> requests;
        // The service's enum value picks its letter from "pwr", so the expectations rely on the
        // order probe, write, read. A probe with sequence number 3 to the second head becomes
        // "Bp3".
        for (const ControllerRequest& request : controller.Requests())
            requests.push_back((request.head == HeadA ? "A" : "B") + std::string(1, "pwr"[int(request.service)]) +
                               std::to_string(request.sequence));
        // Only the record is emptied. The driver's numbering runs on, so a later call in the same
        // test may start at "Bp4".
        controller.ClearRequests();
        return requests;
    }

    // An empty optional and an empty reply are different outcomes: the first comes back for a
    // frame that is refused or a connection lost after the write, the second when the driver has
    // given up asking for the answer.
    std::optional<Bytes> Transact(const Bytes& frame = Identify)
    {
        return driver.Transact({.slot = 5, .channel = 3}, frame);
    }

    Controller controller;
    TestClock clock;
    // Must stay below the clock: members are initialised in the order of their declaration, and
    // this one takes the clock.
    profinet_head::HartOverEthernetDriver driver{clock};
};

TEST_F(HartOverEthernetDriver, ACommandIsAWriteAndAReadOnOneConnection)
{
    EXPECT_TRUE(driver.Execute());
    EXPECT_TRUE(ParseHartReply(Transact().value_or(Bytes())));
    std::vector<std::wstring> sent;
    for (const ControllerRequest& request : controller.Requests())
        sent.push_back(CConversions::to_hex_string(request.raw));
    // Each request carries its sequence number twice, at the start and again after the address
    // block. The write ends with the five bytes of Identify.
    EXPECT_THAT(sent, ElementsAre(L"000000011000000002000000017F0000020004D2"
                                  L"0000000110000000FFFFFFFF00000000",
                                  L"000000021000000002000000017F0000020004D2"
                                  L"00000002100000000000050301000000"
                                  L"0200000002",
                                  L"000000031000000002000000017F0000020004D2"
                                  L"00000003100000000000050302000000"));
    // Three requests on two connections: one for the probe, one shared by the write and the read.
    EXPECT_EQ(controller.ConnectionCount(), 2U);
    EXPECT_EQ(clock.TakeMillisecondsSlept(), 0);
}

TEST_F(HartOverEthernetDriver, StaysWithTheOtherHeadOnceItHasSwitched)
{
    controller.SetHeadDown(HeadA);
    EXPECT_TRUE(ParseHartReply(Transact().value_or(Bytes())));
    EXPECT_TRUE(driver.Execute());
    // The write that head A misses goes to B under the same number 1. The probe then starts at B
    // without trying A again.
    EXPECT_THAT(TakeRequests(), ElementsAre("Aw1", "Bw1", "Br2", "Bp3"));

    controller.SetHeadDown(HeadB);
    EXPECT_FALSE(driver.Execute());
    // With both heads down, the driver makes five attempts in turn, all numbered 4, before Execute
    // fails.
    EXPECT_THAT(TakeRequests(), ElementsAre("Bp4", "Ap4", "Bp4", "Ap4", "Bp4"));
}

TEST_F(HartOverEthernetDriver, ASingleHeadIsNeverLeft)
{
    driver.SetHeadAddresses(AddressA, std::nullopt);
    controller.FailNext(Fault::SwitchHead, Always, Service::Read);
    EXPECT_THAT(Transact(), testing::Optional(IsEmpty()));
    // Told to switch with no second head to go to, the driver repeats read 2 on A, five times in
    // all.
    EXPECT_THAT(TakeRequests(), ElementsAre("Aw1", "Ar2", "Ar2", "Ar2", "Ar2", "Ar2"));
}

TEST_F(HartOverEthernetDriver, AsksAgainWhileTheAnswerIsNotReadyForTenSeconds)
{
    controller.FailNext(Fault::NotReady, 2);
    EXPECT_TRUE(ParseHartReply(Transact().value_or(Bytes())));
    EXPECT_THAT(TakeRequests(), ElementsAre("Aw1", "Ar2", "Ar2", "Ar2"));

    clock.SetTick(100ms);
    controller.FailNext(Fault::NotReady, Always);
    const auto start = clock.Now();
    EXPECT_THAT(Transact(), testing::Optional(IsEmpty()));
    // Here elapsed time ends the repeats, not a count of five; the upper bound leaves a second for
    // the last round.
    EXPECT_THAT(clock.Now() - start, testing::AllOf(testing::Ge(10s), testing::Le(11s)));
}

// An answer that is not ready is asked for again as it was; its status 6 switches the head only for what follows.
TEST_F(HartOverEthernetDriver, AnAnswerThatIsNotReadyIsAskedForBeforeTheHeadIsSwitched)
{
    controller.FailNext(Fault::NotReadyOtherHead, 1, Service::Read);
    EXPECT_TRUE(ParseHartReply(Transact().value_or(Bytes())));
    EXPECT_TRUE(driver.Execute());
    EXPECT_THAT(TakeRequests(), ElementsAre("Aw1", "Ar2", "Ar2", "Bp3"));
}

// A reply that is whole needs nothing more: a reset behind it loses nothing.
TEST_F(HartOverEthernetDriver, AWholeReplyThatAResetFollowsCounts)
{
    clock.SetLag(50ms); // the reset behind a reply has come before the wait for the reply
    controller.FailNext(Fault::ResetAfterReply, 1, Service::Probe);
    EXPECT_TRUE(driver.Execute());
    controller.FailNext(Fault::ResetAfterReply, 1, Service::Read);
    EXPECT_TRUE(ParseHartReply(Transact().value_or(Bytes())));
    // The read can't follow a write whose connection has gone.
    controller.FailNext(Fault::ResetAfterReply, 1, Service::Write);
    EXPECT_EQ(Transact(), std::nullopt);
}

TEST_F(HartOverEthernetDriver, SendsNothingThatIsNoFrameAndNothingWithoutATarget)
{
    EXPECT_EQ(Transact({}), std::nullopt);
    // A frame of 285 bytes is refused for its length, as the empty one above is, before anything
    // is sent.
    EXPECT_EQ(Transact(Bytes(285)), std::nullopt);
    EXPECT_FALSE(profinet_head::HartOverEthernetDriver(clock).Execute());
    EXPECT_THAT(TakeRequests(), IsEmpty());
}

} // namespace
} // namespace testbench
