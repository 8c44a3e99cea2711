#include "VormoDTMCommon/profinet_head/HartOverEthernetFrame.h"

#include <climits>

namespace profinet_head {
namespace {

constexpr std::uint8_t RouteToHead[] = {2, 0, 0, 0, 1};
constexpr std::uint16_t RoutingPort = 1234;
constexpr std::uint8_t NoChannel[] = {0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::uint8_t UseOtherHead = 6;

} // namespace

Bytes Request::For(const Ipv4Address& head) const
{
    Bytes bytes;
    AppendRequestStart(bytes, sequence);
    Append(bytes, RouteToHead);
    Append(bytes, head);
    Append(bytes, Bytes{0, RoutingPort >> CHAR_BIT, RoutingPort & UINT8_MAX});

    AppendRequestStart(bytes, sequence);
    if (channel)
        Append(bytes, Bytes{0, channel->rack, channel->slot, channel->channel});
    else
        Append(bytes, NoChannel);
    Append(bytes, Bytes{static_cast<std::uint8_t>(operation), 0, 0, 0});
    Append(bytes, hartFrame);
    return bytes;
}

Reply::Reply(ByteSpan bytes)
    : size(bytes.size()), controller(ReplyBlock::Read(bytes)), head(ReplyBlock::Read(bytes, ReplyBlock::Size)),
      hartFrame(bytes.subspan(std::min(size, HeaderSize)))
{}

bool Reply::AsksForOtherHead() const
{
    return head.code == UseOtherHead;
}

bool Reply::Confirms(std::uint32_t sequence, std::uint32_t state) const
{
    return IsAccepted() && head.code == 0 && head.Answers(sequence, state);
}

bool Reply::CarriesHartFrame(std::uint32_t sequence) const
{
    return size >= HeaderSize && IsAccepted() && head.code == 0 && controller.Answers(sequence, ReplyBlock::Done);
}

bool Reply::IsWhole(std::uint32_t sequence) const
{
    if (hartFrame.empty())
        return size == HeaderSize && (IsNotReady() || !CarriesHartFrame(sequence));
    const std::optional<size_t> announced = AnnouncedHartFrameSize(hartFrame);
    return announced && hartFrame.size() >= *announced;
}

} // namespace profinet_head
