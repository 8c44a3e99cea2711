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
// The children are on the first slot.
const std::wstring EmptyChannel = ChannelName(2, 0);
// Holds each PROFIBUS head to its state this often, in ended commands.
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

// A PROFIBUS head is Online exactly while one of its children holds a connection; that connection is then its one
// connection to its parent. A child whose connection has lost its way to the bus is told so.
struct ProfibusHeadUnderTest {
    std::string name;
    Dtm& dtm;
    size_t firstChild;
    ScriptedParent* parent; // none below the master, whose connections can't be seen from here
};

struct ScanUnderWay {
    std::wstring invokeId;
    bool plugged;
};

struct ScanTally {
    size_t found = 0, empty = 0, failed = 0;
};

// 32 children below a plain head, two redundant ones and two PROFIBUS heads: one below the master, one below a
// scripted parent that aborts at random moments.
class Load : public testing::Test {
protected:
    Load()
    {
        for (Controller* each : {&ethernet, &profibus})
            each->StopRecording();
        frame.SetRecording(false);
        RemoteHead& redundant = ethernet.AddRedundantHeads(HeadA, HeadB);
        for (const wchar_t* progId : {prog_id::Ketlar, prog_id::Ostrin, prog_id::Ostrin}) {
            Link(Add(progId), ethernet);
            Populate(dtms.back(), redundant);
        }

        Dtm& master = Add(prog_id::Brunmak);
        Link(master, profibus);
        LinkBelow(Add(prog_id::Halvex), master.Communication(SlotName(MasterSlot)).Get(), HeadAddress);
        Populate(dtms.back(), profibus.AddProfibusHead(MasterSlot, HeadAddress), "the head below the master");

        parent->KeepConnectionsApart();
        LinkBelow(Add(prog_id::Halvex), parent.Get(), HeadAddress);
        Populate(dtms.back(), parent->Head(), "the head below the scripted parent", parent.Get());
    }

    Dtm& Add(const wchar_t* progId)
    {
        dtms.emplace_back(frame, progId).StartNew();
        return dtms.back();
    }

    void Populate(Dtm& dtm, RemoteHead& head, std::string profibusHead = {}, ScriptedParent* itsParent = nullptr)
    {
        if (!profibusHead.empty())
            profibusHeads.push_back({std::move(profibusHead), dtm, talkers.size(), itsParent});
        for (int channel = 0; channel < ChildrenPerHead; ++channel) {
            head.Plug(1, channel, {.deviceId = static_cast<std::uint32_t>(channel)});
            talkers.push_back(std::make_unique<Talker>(frame, dtm.Channel(ChannelName(1, channel)), channel == 0));
        }
    }

    const ProfibusHeadUnderTest& ScriptedHead() const { return profibusHeads.back(); }

    void ReleaseRedundantHead()
    {
        ReleaseWhileTalking(*std::next(dtms.begin()), [this](Dtm& head) {
            ethernet.ClearFaults(); // for the connection test
            Link(head, ethernet);
        });
    }

    void ReleaseScriptedHead()
    {
        ReleaseWhileTalking(ScriptedHead().dtm, [this](Dtm& head) { LinkBelow(head, parent.Get(), HeadAddress); });
    }

    // The head's children go on sending while it stops, and it tells them of the connections that end. A redundant
    // head passes its connection test whichever of its two is down.
    void ReleaseWhileTalking(Dtm& head, const std::function<void(Dtm&)>& linkAgain)
    {
        ASSERT_TRUE(head.PrepareToReleaseCommunication());
        ASSERT_TRUE(PumpUntil([&] {
            Step(true);
            return head.WaitUntilPreparedToReleaseCommunication(Timeout(0));
        }));
        ASSERT_TRUE(head.ReleaseCommunication());
        linkAgain(head);
        ++released;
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
        if (dice.OneIn(200))
            ReleaseRedundantHead();
        DisturbTheScriptedHead();
    }

    // Each abort costs the head's children a new connection to the parent, with its pause.
    void DisturbTheScriptedHead()
    {
        if (dice.OneIn(60))
            parent->Script({dice.Pick(ParentAborts)});
        if (dice.OneIn(300))
            parent->AbortConnection(); // whatever is under way
        if (dice.OneIn(50))
            AbortWhileAnotherConnects(ScriptedHead());
        if (dice.OneIn(150))
            BeginScan();
        if (dice.OneIn(600))
            ReleaseScriptedHead();
    }

    void AbortWhileAnotherConnects(const ProfibusHeadUnderTest& head)
    {
        const auto children = ChildrenOf(head);
        if (std::ranges::any_of(children, &Talker::IsConnecting)) {
            for (const auto& child : children) {
                if (child->IsConnected())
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

    // Lets every request end, and then holds each PROFIBUS head to its rule. A head that keeps a request for ever is
    // released, so that the run goes on to find more.
    void Quieten()
    {
        if (!PumpUntil([&] { return Step(false), IsQuiet(); })) {
            Found("a request that was accepted never ended", Waiting() + Unfinished());
            ReleaseScriptedHead();
            ASSERT_TRUE(PumpUntil([&] { return Step(false), IsQuiet(); }))
                << "even after a release, a request never ended:" << Waiting() << Unfinished();
        }
        for (const ProfibusHeadUnderTest& head : profibusHeads) {
            std::string disagreement;
            if (!PumpUntil([&] { return Step(false), (disagreement = Disagreement(head)).empty(); }, SettleTime))
                Found(head.name + "'s state disagrees with its connections", disagreement);
        }
        parent->TakeTraffic();
        ++quietPoints;
    }

    bool IsQuiet() const { return std::ranges::all_of(talkers, &Talker::IsIdle) && !scan && !parent->IsHolding(); }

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

    std::span<const std::unique_ptr<Talker>> ChildrenOf(const ProfibusHeadUnderTest& head) const
    {
        return std::span(talkers).subspan(head.firstChild, ChildrenPerHead);
    }

    std::string Disagreement(const ProfibusHeadUnderTest& head) const
    {
        const auto children = ChildrenOf(head);
        const bool held = std::ranges::any_of(children, &Talker::IsConnected);
        const std::wstring state = head.dtm.State();
        const bool agrees = state == (held ? L"Online" : L"CommunicationSet") &&
                            (!head.parent || head.parent->OpenConnections() == (held ? 1U : 0U));
        if (agrees)
            return {};
        std::ostringstream text;
        text << head.name << " is " << testing::PrintToString(state) << " with ";
        if (head.parent)
            text << head.parent->OpenConnections() << " connections to its parent (traffic " << parent->Traffic()
                 << ")";
        else
            text << "its parent's connections unseen";
        text << ", and its children are:" << Waiting(head.firstChild, ChildrenPerHead, true);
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
    size_t released = 0, quietPoints = 0;
    Controller ethernet, profibus;
    Frame frame;
    const com::Ptr<ScriptedParent> parent = com::Make<ScriptedParent>();
    std::list<Dtm> dtms;
    std::vector<ProfibusHeadUnderTest> profibusHeads;
    std::vector<std::unique_ptr<Talker>> talkers;
    std::optional<ScanUnderWay> scan;
    std::map<std::string, size_t> faults;
};

TEST_F(Load, EachCommandEndsOnceAndNeverInAWrongValue)
{
    const size_t commands = Rounds(600, 100'000);
    for (size_t disturbed = 0, quiet = QuietEvery; tally.Ended() < commands && !HasFatalFailure();) {
        StartRound();
        ASSERT_TRUE(Advance(commands)) << "stuck after " << tally.Ended() << " of " << tally.sent << " commands";
        for (; disturbed < tally.Ended(); ++disturbed)
            Disturb();
        if (released == 0 && tally.Ended() > commands / 2) // so that even a brief run has one
            ReleaseRedundantHead();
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
    EXPECT_GT(released, 0U);
    std::cout << tally.sent << " commands: " << tally.right << " right values, " << tally.failed
              << " communication errors, " << tally.aborted << " aborted; " << tally.refusedAfterDisconnect
              << " refused after their disconnect; " << released << " releases of a head; " << quietPoints
              << " quiet points; scans: " << scans.found << " found, " << scans.empty << " empty, " << scans.failed
              << " failed\n";
}

} // namespace
} // namespace testbench
