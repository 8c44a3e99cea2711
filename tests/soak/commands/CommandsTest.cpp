#include "testbench/parent/ScriptedParent.h"
#include "testbench/plant/Plant.h"
#include "tests/soak/commands/Talker.h"
#include "tests/support/foundation/Matchers.h"

#include <list>
#include <optional>
#include <sstream>

namespace testbench {
namespace {

constexpr int ChildrenPerHead = 8;
constexpr int MasterSlot = 2;
constexpr int HeadAddress = 12;
// The master's own children: on the head's slot and on another, each with a slave of its own.
constexpr std::pair<int, int> MasterChildren[] = {{MasterSlot, 20}, {MasterSlot, 21}, {3, 20}, {3, 21}};
// The children are on the first slot.
const std::wstring EmptyChannel = ChannelName(2, 0);
// Holds each DTM to its state this often, in ended commands.
const size_t QuietEvery = Rounds(150, 500);
// How long the abort notices of a quiet point may take to arrive.
constexpr Timeout SettleTime = std::chrono::seconds(1);

using Manner = ScriptedParent::Manner;
// How a master whose own link has just dropped answers a request: in place of its answer, right after it, or later.
constexpr Manner ParentAborts[] = {Manner::Abort, Manner::AnswerThenAbort, Manner::Silent};

// Those that cost no time-out.
constexpr Fault QuickFaults[] = {
    Fault::Split,         Fault::HangUp,     Fault::Truncated,    Fault::WrongSequence,
    Fault::WrongMarker,   Fault::WrongState, Fault::ErrorByte,    Fault::SwitchHead,
    Fault::FailureStatus, Fault::NotReady,   Fault::BadCheckByte, Fault::CountBelowTwo,
};

// Those whose communication is released at random, besides the scripted head; the second Ostrin stays.
constexpr std::string_view Releasable[] = {"Ketlar", "the first Ostrin", "the master", "the head below the master"};
// How long a controller leaves writes unconfirmed: mostly less than a write's time-out, and at length also more.
const std::vector<Timeout> HoldTimes = {std::chrono::milliseconds(100), std::chrono::milliseconds(800),
                                        std::chrono::seconds(Rounds(2, 6))};

// A DTM is Online exactly while one of its children holds a connection, be it through a PROFIBUS head below it. A
// PROFIBUS head's is then its one connection to its parent. A child whose connection has lost its way to the bus is
// told so.
struct DtmUnderTest {
    std::string name;
    Dtm& dtm;
    size_t firstChild, children;
    std::function<void()> linkAgain;
    ScriptedParent* parent = nullptr;     // only there can its connections be seen from here
    std::optional<size_t> headBelow = {}; // among those under test
};

// A controller that doesn't confirm writes until the time has come.
struct Hold {
    Controller* controller;
    std::chrono::steady_clock::time_point until;
};

struct ScanUnderWay {
    std::wstring invokeId;
    bool plugged;
};

struct ScanTally {
    size_t found = 0, empty = 0, failed = 0;
};

// Eight children below each of Ketlar and two Ostrins, which share redundant heads; four PROFIBUS children of the
// master, on two slots; and eight below each of two PROFIBUS heads: one below the master, one below a scripted parent
// that aborts at random moments.
class Load : public testing::Test {
protected:
    Load()
    {
        for (Controller* each : {&ethernet, &profibus})
            each->StopRecording();
        frame.SetRecording(false);
        RemoteHead& redundant = ethernet.AddRedundantHeads(HeadA, HeadB);
        for (const auto& [progId, name] : {std::pair{prog_id::Ketlar, "Ketlar"},
                                           {prog_id::Ostrin, "the first Ostrin"},
                                           {prog_id::Ostrin, "the second Ostrin"}}) {
            Dtm& head = Add(progId);
            Populate(head, redundant, name, [this, &head] {
                ethernet.ClearFaults(); // for the connection test, which Ketlar makes only with the first head
                ethernet.SetHeadDown(HeadA, false);
                Link(head, ethernet);
            });
        }
        AddMaster();
        parent->KeepConnectionsApart();
        Dtm& head = Add(prog_id::Halvex);
        Populate(
            head, parent->Head(), "the head below the scripted parent",
            [this, &head] { LinkBelow(head, parent.Get(), HeadAddress); }, parent.Get());
    }

    void AddMaster()
    {
        Dtm& master = Add(prog_id::Brunmak);
        const auto linkMaster = [this, &master] {
            profibus.ClearFaults();
            Link(master, profibus);
        };
        linkMaster();
        underTest.push_back({"the master", master, talkers.size(), std::size(MasterChildren), linkMaster, nullptr,
                             underTest.size() + 1});
        for (const auto& [slot, address] : MasterChildren) {
            profibus.AddProfibusSlave(slot, address).Write(Talker::ReadSlot, Talker::ReadIndex, Talker::Record);
            talkers.push_back(std::make_unique<Talker>(
                frame, master.Channel(SlotName(slot)),
                ChildOptions{.protocol = Protocol::Profibus, .address = static_cast<unsigned>(address)}));
        }
        Dtm& head = Add(prog_id::Halvex);
        Populate(head, profibus.AddProfibusHead(MasterSlot, HeadAddress), "the head below the master",
                 [&master, &head] { LinkBelow(head, master.Communication(SlotName(MasterSlot)).Get(), HeadAddress); });
    }

    Dtm& Add(const wchar_t* progId)
    {
        dtms.emplace_back(frame, progId).StartNew();
        return dtms.back();
    }

    void Populate(Dtm& dtm, RemoteHead& head, std::string name, const std::function<void()>& link,
                  ScriptedParent* itsParent = nullptr)
    {
        link();
        underTest.push_back({std::move(name), dtm, talkers.size(), ChildrenPerHead, link, itsParent});
        for (int channel = 0; channel < ChildrenPerHead; ++channel) {
            head.Plug(1, channel, {.deviceId = static_cast<std::uint32_t>(channel)});
            talkers.push_back(std::make_unique<Talker>(frame, dtm.Channel(ChannelName(1, channel)),
                                                       ChildOptions{.ownThread = channel == 0}));
        }
    }

    const DtmUnderTest& Named(std::string_view name) const
    {
        return *std::ranges::find(underTest, name, &DtmUnderTest::name);
    }

    const DtmUnderTest& ScriptedHead() const { return underTest.back(); }

    // The children of each go on sending while it stops, and it tells them of the connections that end. A redundant
    // head passes its connection test whichever of its two is down.
    void Release(std::string_view name)
    {
        const DtmUnderTest& released = Named(name);
        Dtm& dtm = released.dtm;
        ASSERT_TRUE(dtm.PrepareToReleaseCommunication());
        ASSERT_TRUE(PumpUntil([&] {
            Step(true);
            return dtm.WaitUntilPreparedToReleaseCommunication(Timeout(0));
        }));
        ASSERT_TRUE(dtm.ReleaseCommunication());
        EndHolds(); // for the connection test
        released.linkAgain();
        ++releases[released.name];
    }

    void ReleaseScriptedHead() { Release(ScriptedHead().name); }

    // Those that are behind it wait, and so does a release that waits for their exchange.
    void HoldWrites(Controller& controller, std::optional<Timeout> time = std::nullopt)
    {
        if (std::ranges::any_of(holds, [&](const Hold& each) { return each.controller == &controller; }))
            return;
        controller.HoldReplies(Service::Write);
        holds.push_back({&controller, std::chrono::steady_clock::now() + time.value_or(dice.Pick(HoldTimes))});
        ++held;
    }

    void EndHolds(bool dueOnly = false)
    {
        std::erase_if(holds, [&](const Hold& each) {
            if (dueOnly && std::chrono::steady_clock::now() < each.until)
                return false;
            each.controller->ReleaseReplies();
            return true;
        });
    }

    void Disturb()
    {
        if (dice.OneIn(25))
            ethernet.FailNext(dice.Pick(QuickFaults));
        if (dice.OneIn(1000)) // each of these costs the chain its pauses
            profibus.FailNext(dice.Pick(QuickFaults));
        if (dice.OneIn(100))
            dice.Pick(talkers)->Abort(tally);
        if (dice.OneIn(200)) {
            const bool aIsDown = dice.OneIn(4);
            ethernet.SetHeadDown(HeadA, aIsDown);
            ethernet.SetHeadDown(HeadB, !aIsDown);
        }
        if (dice.OneIn(150))
            HoldWrites(dice.OneIn(2) ? ethernet : profibus);
        if (dice.OneIn(200))
            Release(dice.Pick(Releasable));
        for (const DtmUnderTest& each : underTest) {
            if (dice.OneIn(50))
                AbortWhileAnotherComesOrGoes(each);
        }
        DisturbTheScriptedHead();
    }

    // Once each in a brief run; the first two releases while a write waits for its confirmation.
    void DisturbEachWay()
    {
        for (Controller* controller : {&profibus, &ethernet}) {
            HoldWrites(*controller, HoldTimes[1]);
            Release(controller == &profibus ? "the master" : "Ketlar");
        }
        for (const std::string_view name : Releasable)
            Release(name);
        ReleaseScriptedHead();
    }

    // Each abort costs the head's children a new connection to the parent, with its pause.
    void DisturbTheScriptedHead()
    {
        if (dice.OneIn(60))
            parent->Script({dice.Pick(ParentAborts)});
        if (dice.OneIn(300))
            parent->AbortConnection(); // whatever is under way
        if (dice.OneIn(150))
            BeginScan();
        if (dice.OneIn(600))
            ReleaseScriptedHead();
    }

    void AbortWhileAnotherComesOrGoes(const DtmUnderTest& dtm)
    {
        const auto children = ChildrenOf(dtm);
        const bool comes = std::ranges::any_of(children, &Talker::IsConnecting);
        if (!comes && !std::ranges::any_of(children, &Talker::IsDisconnecting))
            return;
        for (const auto& child : children) {
            if (child->IsConnected() && !child->IsDisconnecting()) {
                ++abortsMeeting[comes ? "a connect" : "a disconnect"];
                return child->Abort(tally);
            }
        }
    }

    // Half of them on a plugged channel, so that a scan that finds nothing there has lost its way.
    void BeginScan()
    {
        const bool plugged = dice.OneIn(2);
        const std::wstring channel =
            plugged ? ChannelName(1, static_cast<int>(dice.Below(ChildrenPerHead))) : EmptyChannel;
        if (!scan)
            if (std::optional<std::wstring> invokeId = ScriptedHead().dtm.BeginScan(channel))
                scan = {*invokeId, plugged};
    }

    // A scan that could not reach the instrument has failed, which a frame must not take for an empty channel.
    void TakeScanAnswer()
    {
        const std::optional<std::wstring> answer = scan ? frame.WaitForScan(scan->invokeId, Timeout(0)) : std::nullopt;
        if (!answer)
            return;
        const bool found = answer->find(L"manufacturerIdentificationCode") != answer->npos;
        const bool empty = answer->find(L"no device to add") != answer->npos;
        EXPECT_TRUE(found || empty || answer->empty()) << testing::PrintToString(*answer);
        if (scan->plugged ? empty : found)
            Found(scan->plugged ? "a plugged channel's scan answered no device" : "an empty channel's scan found one",
                  "scan " + testing::PrintToString(scan->invokeId) + ", parent's traffic " + parent->Traffic());
        ++(found ? scans.found : empty ? scans.empty : scans.failed);
        scan.reset();
    }

    void Step(bool sendMore)
    {
        for (const auto& talker : talkers)
            talker->Step(tally, dice, sendMore);
        if (parent->IsHolding() && dice.OneIn(8))
            dice.OneIn(2) ? parent->AnswerHeld() : parent->AbortConnection();
        EndHolds(true);
        TakeScanAnswer();
    }

    // False when nothing has ended for far longer than any time-out.
    bool Advance(size_t commands)
    {
        const size_t ended = tally.Ended();
        return PumpUntil([&] {
            Step(tally.sent < commands);
            return tally.Ended() > ended;
        });
    }

    // Lets every request end, and then holds each DTM to its rule. A head that keeps a request for ever is
    // released, so that the run goes on to find more.
    void Quieten()
    {
        if (!PumpUntil([&] { return Step(false), IsQuiet(); })) {
            Found("a request that was accepted never ended", Waiting() + Unfinished());
            ReleaseScriptedHead();
            ASSERT_TRUE(PumpUntil([&] { return Step(false), IsQuiet(); }))
                << "even after a release, a request never ended:" << Waiting() << Unfinished();
        }
        for (const DtmUnderTest& dtm : underTest) {
            std::string disagreement;
            if (!PumpUntil([&] { return Step(false), (disagreement = Disagreement(dtm)).empty(); }, SettleTime))
                Found(dtm.name + "'s state disagrees with its connections", disagreement);
        }
        parent->TakeTraffic();
        ++quietPoints;
    }

    bool IsQuiet() const
    {
        return std::ranges::all_of(talkers, &Talker::IsIdle) && !scan && !parent->IsHolding() && holds.empty();
    }

    std::string Unfinished() const
    {
        return (scan ? "\na scan, " + testing::PrintToString(scan->invokeId) : std::string()) +
               (parent->IsHolding() ? "\nan answer that the scripted parent holds" : "") + "\nthe scripted head is " +
               testing::PrintToString(ScriptedHead().dtm.State()) + ", its parent's traffic " + parent->Traffic();
    }

    // Each kind in full the first few times, and then only counted.
    void Found(const std::string& kind, const std::string& details)
    {
        if (++faults[kind] <= 3)
            ADD_FAILURE() << kind << " (at quiet point " << quietPoints << "): " << details;
    }

    std::span<const std::unique_ptr<Talker>> ChildrenOf(const DtmUnderTest& dtm) const
    {
        return std::span(talkers).subspan(dtm.firstChild, dtm.children);
    }

    bool IsHeld(const DtmUnderTest& dtm) const
    {
        return std::ranges::any_of(ChildrenOf(dtm), &Talker::IsConnected) ||
               (dtm.headBelow && IsHeld(underTest[*dtm.headBelow]));
    }

    std::string Disagreement(const DtmUnderTest& dtm) const
    {
        const bool held = IsHeld(dtm);
        const std::wstring state = dtm.dtm.State();
        const bool agrees = state == (held ? L"Online" : L"CommunicationSet") &&
                            (!dtm.parent || dtm.parent->OpenConnections() == (held ? 1U : 0U));
        if (agrees)
            return {};
        std::ostringstream text;
        text << dtm.name << " is " << testing::PrintToString(state);
        if (dtm.parent)
            text << " with " << dtm.parent->OpenConnections() << " connections to its parent (traffic "
                 << parent->Traffic() << ")";
        text << ", and its children are:" << Waiting(dtm.firstChild, dtm.children, true);
        if (dtm.headBelow)
            text << "\nand below " << underTest[*dtm.headBelow].name << ":"
                 << Waiting(underTest[*dtm.headBelow].firstChild, ChildrenPerHead, true);
        return text.str();
    }

    std::string Waiting(size_t first = 0, size_t count = SIZE_MAX, bool idleToo = false) const
    {
        std::string waiting;
        for (size_t index = first; index < std::min(talkers.size(), first + count); ++index) {
            if (idleToo || !talkers[index]->IsIdle())
                waiting += "\nchild " + std::to_string(index) + ": " + talkers[index]->Describe();
        }
        return waiting;
    }

    Dice dice;
    Tally tally;
    ScanTally scans;
    size_t held = 0, quietPoints = 0;
    std::map<std::string, size_t> releases, abortsMeeting;
    Controller ethernet, profibus;
    Frame frame;
    const com::Ptr<ScriptedParent> parent = com::Make<ScriptedParent>();
    std::list<Dtm> dtms;
    std::vector<DtmUnderTest> underTest;
    std::vector<std::unique_ptr<Talker>> talkers;
    std::optional<ScanUnderWay> scan;
    std::vector<Hold> holds;
    std::map<std::string, size_t> faults;
};

TEST_F(Load, EachCommandEndsOnceAndNeverInAWrongValue)
{
    const size_t commands = Rounds(600, 100'000);
    bool eachWay = false;
    for (size_t disturbed = 0, quiet = QuietEvery; tally.Ended() < commands && !HasFatalFailure();) {
        StartRound();
        ASSERT_TRUE(Advance(commands)) << "stuck after " << tally.Ended() << " of " << tally.sent << " commands";
        // Not those that end during a disturbance, or each release, with the commands that end while it waits, would
        // bring on more of them.
        for (const size_t ended = tally.Ended(); disturbed < ended; ++disturbed)
            Disturb();
        disturbed = tally.Ended();
        if (!eachWay && tally.Ended() > commands / 2) { // so that even a brief run has each
            DisturbEachWay();
            eachWay = true;
        }
        if (tally.Ended() >= quiet) {
            Quieten();
            quiet = tally.Ended() + QuietEvery;
        }
    }
    if (HasFatalFailure())
        return;
    Quieten();
    for (const auto& talker : talkers) {
        EXPECT_THAT(talker->StrayAnswers(), testing::IsEmpty());
        EXPECT_EQ(talker->AnsweredAfterAbort(), 0U);
    }
    EXPECT_THAT(faults, testing::IsEmpty());
    EXPECT_GT(tally.right, commands / 2);
    EXPECT_GT(tally.failed, 0U);
    EXPECT_GT(tally.aborted, 0U);
    EXPECT_GT(tally.refusedAfterDisconnect, 0U);
    EXPECT_GT(held, 0U);
    std::cout << tally.sent << " commands: " << tally.right << " right values, " << tally.failed
              << " communication errors, " << tally.aborted << " aborted; " << tally.refusedAfterDisconnect
              << " refused after their disconnect; releases " << testing::PrintToString(releases)
              << "; aborts that met " << testing::PrintToString(abortsMeeting) << "; " << held
              << " times writes unconfirmed; " << quietPoints << " quiet points; scans: " << scans.found << " found, "
              << scans.empty << " empty, " << scans.failed << " failed\n";
}

} // namespace
} // namespace testbench
