#include "testbench/child/ChildDtm.h"
#include "testbench/plant/Plant.h"
#include "tests/support/devices/AnswerMatchers.h"
#include "tests/support/soak/Soak.h"

#include <list>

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
    size_t sent = 0, right = 0, failed = 0, aborted = 0;

    size_t Ended() const { return right + failed + aborted; }
};

// A child that always has one request under way. Each command carries its own number, which the instrument echoes.
class Talker {
public:
    Talker(Frame& frame, const com::Ptr<IFdtChannel>& channel, bool ownThread)
        : m_child(frame, channel, {.ownThread = ownThread})
    {}

    // Takes what has come and sends the next request, if there is to be one.
    void Step(Tally& tally, bool sendMore)
    {
        if (m_request && m_child.IsAnswered(*m_request))
            Take(m_child.Await(*std::exchange(m_request, std::nullopt)), tally);
        else if (m_connected && std::ranges::count(m_child.Aborts(), m_child.Reference()) > 0)
            LoseConnection(tally);
        if (!m_request && sendMore)
            Send(tally);
    }

    void Abort(Tally& tally)
    {
        if (!m_connected)
            return;
        m_child.Abort();
        LoseConnection(tally);
    }

    std::vector<Answer> StrayAnswers() const { return m_child.StrayAnswers(); }

private:
    void Send(Tally& tally)
    {
        const std::string number = std::to_string(tally.sent);
        m_data.assign(number.begin(), number.end());
        const Request request = m_connected ? m_child.BeginCommand(hart_command::Echo, m_data) : m_child.BeginConnect();
        if (!request.accepted) // while its head is between two connections to the master
            return;
        m_request = request;
        tally.sent += m_connected ? 1 : 0;
    }

    void Take(const Answer& answer, Tally& tally)
    {
        EXPECT_TRUE(answer.Ok() || answer.outcome == Outcome::CommunicationError) << answer;
        if (!m_connected) {
            m_connected = answer.Ok();
        } else if (answer.Ok()) {
            EXPECT_THAT(answer, CarriesData(m_data));
            ++tally.right;
        } else {
            ++tally.failed;
        }
    }

    void LoseConnection(Tally& tally)
    {
        tally.aborted += std::exchange(m_request, std::nullopt) ? 1 : 0;
        m_connected = false;
    }

    ChildDtm m_child;
    bool m_connected = false;
    std::optional<Request> m_request;
    Bytes m_data;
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
    }

    // False when nothing has ended for far longer than any time-out.
    bool Advance(size_t commands)
    {
        const size_t ended = tally.Ended();
        return PumpUntil([&] {
            for (const auto& talker : talkers)
                talker->Step(tally, tally.sent < commands);
            return tally.Ended() > ended;
        });
    }

    Dice dice;
    Tally tally;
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
    }
    for (const auto& talker : talkers)
        EXPECT_THAT(talker->StrayAnswers(), testing::IsEmpty());
    EXPECT_GT(tally.right, commands / 2);
    EXPECT_GT(tally.failed, 0U);
    EXPECT_GT(tally.aborted, 0U);
    std::cout << tally.sent << " commands: " << tally.right << " right values, " << tally.failed
              << " communication errors, " << tally.aborted << " aborted\n";
}

} // namespace
} // namespace testbench
