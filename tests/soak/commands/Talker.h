#pragma once

#include "testbench/child/ChildDtm.h"
#include "testbench/controller/Bytes.h"
#include "tests/support/soak/Soak.h"

#include <string>
#include <vector>

namespace testbench {

struct Tally {
    size_t sent = 0, right = 0, failed = 0, aborted = 0, refusedAfterDisconnect = 0;

    size_t Ended() const { return right + failed + aborted; }
};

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
    void Step(Tally& tally, Dice& dice, bool sendMore);
    void Abort(Tally& tally);

    bool IsIdle() const { return m_pending.empty(); }
    // As far as its answers and abort notices have told it.
    bool IsConnected() const { return m_connected; }
    bool IsConnecting() const;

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
        Bytes data;
    };

    void Send(Tally& tally, Dice& dice);
    void SendLateCommand(Tally& tally);
    void SendCommand(Tally& tally);
    bool Begin(Kind kind, const Request& request, Bytes data = {});
    void Take(const Pending& pending, const Answer& answer, Tally& tally);
    void LoseConnection(Tally& tally);

    ChildDtm m_child;
    bool m_connected = false;
    std::vector<Pending> m_pending;
    std::vector<Request> m_abortedByNotice;
};

} // namespace testbench
