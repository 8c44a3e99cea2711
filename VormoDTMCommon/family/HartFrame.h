#pragma once

#include "dtmbaselibrary/foundation/Conversions.h"

#include <array>
#include <optional>

// HART frames without preambles: delimiter, address, command, byte count, data and check byte.

using HartLongAddress = std::array<std::uint8_t, 5>;

inline constexpr std::uint8_t HartIdentifyCommand = 0;
inline constexpr size_t HartMaximumDataSize = 255;

std::uint8_t ComputeXorCheckByte(ByteSpan bytes);
// For bytes that end with their check byte.
bool VerifyXorCheckByte(ByteSpan bytes);

// The address is one byte or a long address. No value when the data doesn't fit a frame.
std::optional<Bytes> BuildHartRequest(ByteSpan address, std::uint8_t command, ByteSpan data = {});

struct HartReply {
    std::uint8_t responseCode = 0;
    std::uint8_t deviceStatus = 0;
    Bytes data;

    // Otherwise the response code says that the instrument couldn't read the request.
    bool IsCommandResponse() const;
};

// The size of the frame that starts with these bytes; no value until its byte count is among them.
std::optional<size_t> AnnouncedHartFrameSize(ByteSpan start);

// No value unless the bytes hold a whole reply with both status bytes and the right check byte.
std::optional<HartReply> ParseHartReply(ByteSpan bytes);

// What an instrument answers to the identify command.
struct HartIdentity {
    std::uint8_t manufacturerId = 0;
    std::uint8_t deviceType = 0;
    HartLongAddress longAddress = {};
};

std::optional<HartIdentity> ParseHartIdentity(const std::optional<HartReply>& reply);
