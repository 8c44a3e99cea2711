#include "testbench/child/ChildDtm.h"
#include "testbench/plant/Plant.h"
#include "tests/support/devices/AnswerMatchers.h"
#include "tests/support/soak/Soak.h"

#include <list>
#include <sstream>

namespace testbench {
namespace {

constexpr int ChildrenPerHead = 8;
constexpr int MasterSlot = 2;
constexpr int HeadAddress = 12;

// Those that cost no time-out.
constexpr Fault QuickFaults[] = {
    Fault::Split,         Fault::HangUp,     Fault::Truncated,    Fault::WrongSequence,
    Fault::WrongMarker,   Fault::WrongState, Fault::ErrorByte,    Fault::SwitchHead,
    Fault::FailureStatus, Fault::NotReady,   Fault::BadCheckByte, Fault::CountBelowTwo,
};

struct Tally {
    size_t sent = 0, right = 0, failed = 0, aborted = 0, refusedAfterDisconnect = 0;

    size_t Ended() const { return right + failed + aborted; }
};

enum class Kind { Connect, Command, Disconnect };

// A child that always has a request under way. Each command carries its own number, which the instrument echoes.
// Now and then it disconnects and sends one more command straight after, which must be refused.
//
// Each request that is accepted ends once: in its answer, or with its connection in an abort notice.
class Talker {
public:
    Talker(Frame& frame, const com::Ptr<IFdtChannel>& channel, bool ownThread)
        : m_child(frame, channel, {.ownThread = ownThread})
    {}

    // Takes what has come and sends the next request, if there is to be one.
    void Step(Tally& tally, Dice& dice, bool sendMore)
    {
        std::erase_if(m_pending, [&](const Pending& pending) {
            if (!m_child.IsAnswered(pending.request))
                return false;
            Take(pending, m_child.Await(pending.request), tally);
            return true;
        });
        if (m_connected && std::ranges::count(m_child.Aborts(), m_child.Reference()) > 0) {
            for (const Pending& pending : m_pending)
                m_abortedByNotice.push_back(pending.request);
            LoseConnection(tally);
        }
        if (m_pending.empty() && sendMore)
            Send(tally, dice);
    }

    void Abort(Tally& tally)
    {
        if (!m_connected)
            return;
        m_child.Abort();
        LoseConnection(tally);
    }

    bool IsIdle() const { return m_pending.empty(); }

    // What it still waits for, and on which connection.
    std::string Describe() const
    {
        constexpr const char* KindNames[] = {"connect", "command", "disconnect"};
        std::ostringstream text;
        text << (m_connected ? "connected as " : "not connected, last as ")
             << testing::PrintToString(m_child.Reference()) << ", " << m_child.Aborts().size()
             << " abort notices; waits for";
        for (const Pending& pending : m_pending)
            text << ' ' << KindNames[static_cast<int>(pending.kind)] << ' '
                 << testing::PrintToString(pending.request.invokeId);
        return text.str();
    }
    std::vector<Answer> StrayAnswers() const { return m_child.StrayAnswers(); }
    // Those that ended in an abort notice and were answered all the same.
    size_t AnsweredAfterAbort() const
    {
        return std::ranges::count_if(m_abortedByNotice, [&](const Request& each) { return m_child.IsAnswered(each); });
    }

private:
    struct Pending {
        Kind kind;
        Request request;
        Bytes data;
    };

    void Send(Tally& tally, Dice& dice)
    {
        if (!m_connected) {
            Begin(Kind::Connect, m_child.BeginConnect());
        } else if (!dice.OneIn(20)) {
            SendCommand(tally);
        } else if (Begin(Kind::Disconnect, m_child.BeginDisconnect())) {
            SendLateCommand(tally);
        }
    }

    void SendLateCommand(Tally& tally)
    {
        const Request late = m_child.BeginCommand(hart_command::Echo);
        EXPECT_FALSE(late.accepted) << "a command after its own disconnect";
        if (!Begin(Kind::Command, late))
            ++tally.refusedAfterDisconnect;
    }

    void SendCommand(Tally& tally)
    {
        const std::string number = std::to_string(tally.sent);
        const Bytes data(number.begin(), number.end());
        if (Begin(Kind::Command, m_child.BeginCommand(hart_command::Echo, data), data))
            ++tally.sent;
    }

    // A request may be refused while its head is between two connections to the master, or being released.
    bool Begin(Kind kind, const Request& request, Bytes data = {})
    {
        if (request.accepted)
            m_pending.push_back({kind, request, std::move(data)});
        return request.accepted;
    }

    void Take(const Pending& pending, const Answer& answer, Tally& tally)
    {
        EXPECT_TRUE(answer.Ok() || answer.outcome == Outcome::CommunicationError) << answer;
        switch (pending.kind) {
        case Kind::Connect: m_connected = answer.Ok(); break;
        case Kind::Disconnect: m_connected = false; break;
        case Kind::Command:
            if (answer.Ok()) {
                EXPECT_THAT(answer, CarriesData(pending.data));
            }
            ++(answer.Ok() ? tally.right : tally.failed);
            break;
        }
    }

    void LoseConnection(Tally& tally)
    {
        tally.aborted += std::ranges::count(m_pending, Kind::Command, &Pending::kind);
        m_pending.clear();
        m_connected = false;
    }

    ChildDtm m_child;
    bool m_connected = false;
    std::vector<Pending> m_pending;
    std::vector<Request> m_abortedByNotice;
};

// 32 children below a plain head, two redundant ones and a PROFIBUS head with its master.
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
        Populate(dtms.back(), profibus.AddProfibusHead(MasterSlot, HeadAddress));
    }

    Dtm& Add(const wchar_t* progId)
    {
        dtms.emplace_back(frame, progId).StartNew();
        return dtms.back();
    }

    void Populate(const Dtm& dtm, RemoteHead& head)
    {
        for (int channel = 0; channel < ChildrenPerHead; ++channel) {
            head.Plug(1, channel, {.deviceId = static_cast<std::uint32_t>(channel)});
            talkers.push_back(std::make_unique<Talker>(frame, dtm.Channel(ChannelName(1, channel)), channel == 0));
        }
    }

    void ReleaseRedundantHead() { ReleaseWhileTalking(*std::next(dtms.begin())); }

    // The head's children go on sending while it stops, and it tells them of the connections that end. A redundant
    // head passes its connection test whichever of its two is down.
    void ReleaseWhileTalking(Dtm& head)
    {
        ASSERT_TRUE(head.PrepareToReleaseCommunication());
        ASSERT_TRUE(PumpUntil([&] {
            Step(true);
            return head.WaitUntilPreparedToReleaseCommunication(Timeout(0));
        }));
        ASSERT_TRUE(head.ReleaseCommunication());
        ethernet.ClearFaults(); // for the connection test
        Link(head, ethernet);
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
    }

    void Step(bool sendMore)
    {
        for (const auto& talker : talkers)
            talker->Step(tally, dice, sendMore);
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

    Dice dice;
    Tally tally;
    size_t released = 0;
    Controller ethernet, profibus;
    Frame frame;
    std::list<Dtm> dtms;
    std::vector<std::unique_ptr<Talker>> talkers;
};

TEST_F(Load, EachCommandEndsOnceAndNeverInAWrongValue)
{
    const size_t commands = Rounds(600, 100'000);
    for (size_t disturbed = 0; tally.Ended() < commands && !HasFailure();) {
        StartRound();
        ASSERT_TRUE(Advance(commands)) << "stuck after " << tally.Ended() << " of " << tally.sent << " commands";
        for (; disturbed < tally.Ended(); ++disturbed)
            Disturb();
        if (released == 0 && tally.Ended() > commands / 2) // so that even a brief run has one
            ReleaseRedundantHead();
    }
    ASSERT_TRUE(PumpUntil([&] {
        Step(false);
        return std::ranges::all_of(talkers, &Talker::IsIdle);
    })) << "a request that was accepted never ended:"
        << [&] {
               std::string waiting;
               for (size_t index = 0; index < talkers.size(); ++index) {
                   if (!talkers[index]->IsIdle())
                       waiting += "\nchild " + std::to_string(index) + ": " + talkers[index]->Describe();
               }
               return waiting;
           }();
    for (const auto& talker : talkers) {
        EXPECT_THAT(talker->StrayAnswers(), testing::IsEmpty());
        EXPECT_EQ(talker->AnsweredAfterAbort(), 0U);
    }
    EXPECT_GT(tally.right, commands / 2);
    EXPECT_GT(tally.failed, 0U);
    EXPECT_GT(tally.aborted, 0U);
    EXPECT_GT(tally.refusedAfterDisconnect, 0U);
    EXPECT_GT(released, 0U);
    std::cout << tally.sent << " commands: " << tally.right << " right values, " << tally.failed
              << " communication errors, " << tally.aborted << " aborted; " << tally.refusedAfterDisconnect
              << " refused after their disconnect; " << released << " releases of a head\n";
}

} // namespace
} // namespace testbench
