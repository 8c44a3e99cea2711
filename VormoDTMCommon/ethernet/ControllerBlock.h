#pragma once

#include "dtmbaselibrary/foundation/Conversions.h"

// What the frames of both Ethernet protocols are made of. Numbers are big-endian.

void Append(Bytes& bytes, ByteSpan more);

// Every request block opens with its sequence number and a fixed word.
void AppendRequestStart(Bytes& request, std::uint32_t sequence);

// A reply opens with one block for each station that it passed.
struct ReplyBlock {
    static constexpr size_t Size = 16;

    // The states that a block reports.
    static constexpr std::uint32_t Idle = 0;
    static constexpr std::uint32_t NotReady = 1;
    static constexpr std::uint32_t Done = 2;

    std::uint32_t sequence = 0;
    std::uint32_t state = 0;
    std::uint32_t marker = 0;
    std::uint8_t code = 0; // 0 is success

    // Bytes beyond the end of the reply read as zero.
    static ReplyBlock Read(ByteSpan reply, size_t offset = 0);

    bool Answers(std::uint32_t requestSequence, std::uint32_t expectedState) const;
};
