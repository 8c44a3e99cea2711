#pragma once

#include "testbench/child/ChildDtm.h"
#include "testbench/controller/Bytes.h"
#include "tests/support/soak/Soak.h"

#include <optional>
#include <string>
#include <vector>

namespace testbench {

struct Tally {
    size_t sent = 0, right = 0, failed = 0, aborted = 0, refusedAfterDisconnect = 0;

    size_t Ended() const { return right + failed + aborted; }
};

// A child that always has a request under way. A HART child's command carries its own number, which the instrument
// echoes; a PROFIBUS child's reads the record of its slave, and every other one writes its number into another.
// Now and then it disconnects and sends one more command straight after, which must be refused.
//
// Each request that is accepted ends once: in its answer, or with its connection in an abort notice.
class Talker {
public:
    // What the slave of each PROFIBUS child holds at ReadSlot and ReadIndex.
    static const Bytes Record;
    static constexpr std::uint8_t ReadSlot = 3, ReadIndex = 1;

    Talker(Frame& frame, const com::Ptr<IFdtChannel>& channel, const ChildOptions& options)
        : m_child(frame, channel, options), m_protocol(options.protocol)
    {}

    // Takes what has come and sends the next request, if there is to be one.
    void Step(Tally& tally, Dice& dice, bool sendMore);
    void Abort(Tally& tally);

    bool IsIdle() const { return m_pending.empty(); }
    // As far as its answers and abort notices have told it.
    bool IsConnected() const { return m_connected; }
    bool IsConnecting() const { return Awaits(Kind::Connect); }
    bool IsDisconnecting() const { return Awaits(Kind::Disconnect); }

    // What it still waits for, and on which connection.
    std::string Describe() const;
    std::vector<Answer> StrayAnswers() const { return m_child.StrayAnswers(); }
    // Those that ended in an abort notice and were answered all the same.
    size_t AnsweredAfterAbort() const;

private:
    enum class Kind { Connect, Command, Disconnect };

    struct Pending {
        Kind kind;
        Request request;
        std::optional<Bytes> data; // that the answer must carry
    };

    bool Awaits(Kind kind) const;

    void Send(Tally& tally, Dice& dice);
    void SendLateCommand(Tally& tally);
    void SendCommand(Tally& tally);
    Request BeginCommand(const Bytes& number, std::optional<Bytes>& expected);
    bool Begin(Kind kind, const Request& request, std::optional<Bytes> data = std::nullopt);
    void Take(const Pending& pending, const Answer& answer, Tally& tally);
    void LoseConnection(Tally& tally);

    ChildDtm m_child;
    Protocol m_protocol;
    bool m_connected = false;
    std::vector<Pending> m_pending;
    std::vector<Request> m_abortedByNotice;
};

} // namespace testbench
