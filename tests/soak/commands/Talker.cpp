#include "tests/soak/commands/Talker.h"

#include "testbench/controller/HartInstrument.h"
#include "tests/support/devices/AnswerMatchers.h"

#include <sstream>

namespace testbench {

void Talker::Step(Tally& tally, Dice& dice, bool sendMore)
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

void Talker::Abort(Tally& tally)
{
    if (!m_connected)
        return;
    m_child.Abort();
    LoseConnection(tally);
}

const Bytes Talker::Record{0x5A, 0x01};

bool Talker::Awaits(Kind kind) const
{
    return std::ranges::count(m_pending, kind, &Pending::kind) > 0;
}

std::string Talker::Describe() const
{
    constexpr const char* KindNames[] = {"connect", "command", "disconnect"};
    std::ostringstream text;
    text << (m_connected ? "connected as " : "not connected, last as ") << testing::PrintToString(m_child.Reference())
         << ", " << m_child.Aborts().size() << " abort notices; waits for";
    for (const Pending& pending : m_pending)
        text << ' ' << KindNames[static_cast<int>(pending.kind)] << ' '
             << testing::PrintToString(pending.request.invokeId);
    return text.str();
}

size_t Talker::AnsweredAfterAbort() const
{
    return std::ranges::count_if(m_abortedByNotice, [&](const Request& each) { return m_child.IsAnswered(each); });
}

void Talker::Send(Tally& tally, Dice& dice)
{
    if (!m_connected) {
        Begin(Kind::Connect, m_child.BeginConnect());
    } else if (!dice.OneIn(20)) {
        SendCommand(tally);
    } else if (Begin(Kind::Disconnect, m_child.BeginDisconnect())) {
        SendLateCommand(tally);
    }
}

void Talker::SendLateCommand(Tally& tally)
{
    const Request late = m_protocol == Protocol::Hart ? m_child.BeginCommand(hart_command::Echo)
                                                      : m_child.BeginRead(ReadSlot, ReadIndex);
    EXPECT_FALSE(late.accepted) << "a command after its own disconnect";
    if (!Begin(Kind::Command, late))
        ++tally.refusedAfterDisconnect;
}

void Talker::SendCommand(Tally& tally)
{
    const std::string number = std::to_string(tally.sent);
    const Bytes data(number.begin(), number.end());
    std::optional<Bytes> expected;
    if (Begin(Kind::Command, BeginCommand(data, expected), expected))
        ++tally.sent;
}

// A write is answered with no data, which leaves nothing to compare.
Request Talker::BeginCommand(const Bytes& number, std::optional<Bytes>& expected)
{
    if (m_protocol == Protocol::Hart) {
        expected = number;
        return m_child.BeginCommand(hart_command::Echo, number);
    }
    if (number.back() % 2 != 0)
        return m_child.BeginWrite(ReadSlot, ReadIndex + 1, number);
    expected = Record;
    return m_child.BeginRead(ReadSlot, ReadIndex);
}

// A request may be refused while its head is between two connections to the master, or being released.
bool Talker::Begin(Kind kind, const Request& request, std::optional<Bytes> data)
{
    if (request.accepted)
        m_pending.push_back({kind, request, std::move(data)});
    return request.accepted;
}

void Talker::Take(const Pending& pending, const Answer& answer, Tally& tally)
{
    EXPECT_TRUE(answer.Ok() || answer.outcome == Outcome::CommunicationError) << answer;
    switch (pending.kind) {
    case Kind::Connect: m_connected = answer.Ok(); break;
    case Kind::Disconnect: m_connected = false; break;
    case Kind::Command:
        if (answer.Ok() && pending.data) {
            EXPECT_THAT(answer, CarriesData(*pending.data));
        }
        ++(answer.Ok() ? tally.right : tally.failed);
        break;
    }
}

void Talker::LoseConnection(Tally& tally)
{
    tally.aborted += std::ranges::count(m_pending, Kind::Command, &Pending::kind);
    m_pending.clear();
    m_connected = false;
}

} // namespace testbench
