/*
 * Appends to and reads from the byte buffers that make up messages.
 */
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace testbench {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline void Append(Bytes& bytes, ByteView more)
{
    // The view must not point into the same buffer, which may move as it grows.
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// Every number on these wires is big-endian.
inline void AppendWord(Bytes& bytes, std::uint32_t word)
{
    for (int shift : {24, 16, 8, 0})
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

inline std::uint32_t ReadNumber(ByteView bytes)
{
    // The bytes 01 02 give 258, and no bytes give 0.
    std::uint32_t number = 0;
    for (std::uint8_t byte : bytes)
        number = number << 8 | byte;
    return number;
}

} // namespace testbench
