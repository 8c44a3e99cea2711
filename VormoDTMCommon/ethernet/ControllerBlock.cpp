#include "VormoDTMCommon/ethernet/ControllerBlock.h"

#include <climits>

namespace {

constexpr std::uint32_t RequestWord = 0x10000000;
constexpr std::uint32_t ReplyMarker = 0x3030;

void AppendWord(Bytes& bytes, std::uint32_t word)
{
    for (size_t left = sizeof word; left-- > 0;)
        bytes.push_back(static_cast<std::uint8_t>(word >> (left * CHAR_BIT)));
}

template <class Number>
Number Take(ByteSpan bytes, size_t& offset)
{
    std::uint32_t number = 0;
    for (const size_t end = offset + sizeof(Number); offset < end; ++offset)
        number = number << CHAR_BIT | (offset < bytes.size() ? bytes[offset] : 0);
    return static_cast<Number>(number);
}

} // namespace

void Append(Bytes& bytes, ByteSpan more)
{
    for (const std::uint8_t byte : more)
        bytes.push_back(byte);
}

void AppendRequestStart(Bytes& request, std::uint32_t sequence)
{
    AppendWord(request, sequence);
    AppendWord(request, RequestWord);
}

ReplyBlock ReplyBlock::Read(ByteSpan reply, size_t offset)
{
    return {Take<std::uint32_t>(reply, offset), Take<std::uint32_t>(reply, offset), Take<std::uint32_t>(reply, offset),
            Take<std::uint8_t>(reply, offset)};
}

bool ReplyBlock::Answers(std::uint32_t requestSequence, std::uint32_t expectedState) const
{
    return sequence == requestSequence && state == expectedState && marker == ReplyMarker;
}
