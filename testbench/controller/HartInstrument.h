#pragma once

#include "testbench/controller/Bytes.h"
#include "testbench/controller/Fault.h"

#include <map>
#include <optional>
#include <string>

namespace testbench {

// The commands that every simulated instrument knows. Any other is answered with "not implemented".
namespace hart_command {
constexpr std::uint8_t ReadIdentity = 0;
constexpr std::uint8_t ReadPrimaryValue = 1;     // unit, value
constexpr std::uint8_t ReadLoopCurrent = 2;      // current, percent of range
constexpr std::uint8_t ReadDynamicVariables = 3; // current, unit, value
constexpr std::uint8_t ReadTag = 13;             // tag, descriptor, date
constexpr std::uint8_t Echo = 200;               // the request's own data, up to the 253 bytes that fit
} // namespace hart_command

// A field device at polling address 0. The default is a pressure transmitter.
struct HartInstrument {
    std::uint8_t manufacturerId = 0xE1;
    std::uint8_t deviceType = 0x07;
    std::uint32_t deviceId = 0x123456;
    std::string tag = "PT-101"; // upper case, at most 8 characters
    std::string descriptor = "FEED PRESSURE";
    std::uint8_t unitCode = 7; // bar
    float primaryValue = 2.5F;
    float loopCurrent = 8.0F; // mA
    std::uint8_t deviceStatus = 0;
    // The data of further commands' answers, by command; these take precedence.
    std::map<std::uint8_t, Bytes> otherCommands;

    // The twelve data bytes of the answer to command 0.
    Bytes Identity() const;

    // The answer to a short or long request frame; none if that is no whole request, or is meant for another device.
    std::optional<Bytes> AnswerFrame(ByteView frame, FaultPlan& faults) const;
};

} // namespace testbench
