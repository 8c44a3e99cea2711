#pragma once

#include <initializer_list>
#include <limits>
#include <list>
#include <mutex>
#include <optional>
#include <ostream>

namespace testbench {

// A HART command is one write and then reads until the answer is there, over PROFINET as over PROFIBUS.
enum class Service { Probe = 0, Write = 1, Read = 2 };

enum class Fault {
    // The delivery of any reply.
    Late,             // whole and right, after Controller::SetLateness
    Split,            // whole and right, in several segments
    SplitAfterHeader, // whole and right, with the data in a segment after the headers
    Silent,           // never comes, and the connection stays open
    HangUp,           // the connection is closed instead
    Truncated,        // the connection is closed in the middle of the header
    CutByReset,       // all but its last byte, and then the connection is reset instead of closed
    ResetAfterReply,  // whole and right, and the connection is reset at once behind it

    // The header of any reply.
    WrongSequence,
    WrongMarker,
    WrongState,
    ErrorByte, // Controller::SetErrorByte; the request is not carried out

    // A reply from a PROFINET head.
    SwitchHead,          // status 6; the request is not carried out
    FailureStatus,       // a status that is neither 0 nor 6; the request is not carried out
    ControllerBlockOnly, // the first 16 bytes alone
    NotReady,            // a read is told to ask again
    NotReadyOtherHead,   // a read is told to ask again, with status 6

    // A successful DPV1 read.
    NoData,
    TooMuchData, // 241 bytes

    // A read from a PROFIBUS head: the status of its channel.
    HeadBusy,
    HeadError,
    HeadNoAnswerYet,

    // The answer of an instrument behind either kind of head.
    NoAnswer,
    BadCheckByte,
    WrongDelimiter,
    CountPastEnd,        // the check byte is right
    CountBelowTwo,       // a whole frame, with one status byte only
    CommunicationStatus, // a whole frame, with bit 7 of the response code set
    ShortIdentity,       // a whole answer to command 0, with eleven data bytes
};

std::ostream& operator<<(std::ostream& out, Fault fault);

constexpr int Always = std::numeric_limits<int>::max();

// The faults that are still to happen. Each waits for a request that it can affect, so faults of one group above come
// in the order given, and faults of different groups can meet in one reply. Thread-safe.
class FaultPlan {
public:
    void Add(Fault fault, int times, std::optional<Service> only);
    void Clear();
    bool IsEmpty() const;

    // Uses up one occurrence of the first planned fault that is among the candidates.
    std::optional<Fault> Take(std::initializer_list<Fault> candidates, Service service);

private:
    struct Entry {
        Fault fault;
        int times;
        std::optional<Service> only;
    };

    mutable std::mutex m_mutex;
    std::list<Entry> m_entries;
};

} // namespace testbench
