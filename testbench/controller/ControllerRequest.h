#pragma once

#include "testbench/controller/Bytes.h"
#include "testbench/controller/Fault.h"

#include <optional>
#include <string>

namespace testbench {

enum class Network { Profinet, Profibus };

// One request as the controller received it. A probe has no slot, channel, index or bus address.
struct ControllerRequest {
    Network network = Network::Profinet;
    Service service = Service::Probe;
    std::uint32_t sequence = 0;
    int slot = 0;
    Bytes data; // of a write: the HART frame, or the DPV1 record

    // PROFINET
    std::wstring head;
    int channel = 0;

    // PROFIBUS
    int masterSlot = 0;
    int busAddress = 0;
    int index = 0;

    Bytes raw;
    // A fixed field was wrong, so the controller hung up. Of the other members only raw can be trusted.
    bool malformed = false;
};

// Takes apart what a connection has received since its last request; none while more is to come.
std::optional<ControllerRequest> ParseControllerRequest(ByteView received);

} // namespace testbench
