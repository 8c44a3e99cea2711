#pragma once

#include "testbench/controller/ControllerRequest.h"

namespace testbench {

// The error bytes that the simulated controller gives of its own accord.
namespace controller_error {
constexpr std::uint8_t General = 3;
constexpr std::uint8_t RecordRefused = 4; // the master's driver doesn't try again
constexpr std::uint8_t NoSuchSlave = 5;   // the master closes its child's connection
} // namespace controller_error

enum class ReplyState : std::uint32_t { Idle = 0, Pending = 1, Done = 2 };
enum class HeadStatus : std::uint8_t { Success = 0, Failure = 1, UseOtherHead = 6 };

// What came of a request, before it is put on the wire.
struct ControllerReply {
    ReplyState state = ReplyState::Idle;
    std::uint8_t error = 0;
    HeadStatus status = HeadStatus::Success; // PROFINET only
    Bytes data;
};

// The reply's bytes, with any planned fault of the header.
Bytes EncodeReply(const ControllerRequest& request, const ControllerReply& reply, FaultPlan& faults);

// The reply in pieces, cut only where a driver can tell that more must come.
std::vector<Bytes> SplitReply(Network network, const Bytes& reply);
// The headers, and then the data, which nothing announces.
std::vector<Bytes> SplitAfterHeader(Network network, const Bytes& reply);

} // namespace testbench
