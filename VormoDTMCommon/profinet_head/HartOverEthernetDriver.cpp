#include "VormoDTMCommon/profinet_head/HartOverEthernetDriver.h"

using namespace std::chrono_literals;

namespace profinet_head {
namespace {

constexpr auto ProbeTimeout = 2s;
constexpr auto WriteTimeout = 5s;
constexpr auto ReadTimeout = 2s;
constexpr auto NotReadyLimit = 10s;
constexpr int MaximumSwitchOvers = 4;
constexpr size_t MinimumReadReplySize = 18;

} // namespace

void HartOverEthernetDriver::SetHeadAddresses(const Ipv4Address& primary, const std::optional<Ipv4Address>& secondary)
{
    const auto lock = Lock();
    m_primary = primary;
    m_secondary = secondary;
}

std::optional<Bytes> HartOverEthernetDriver::Transact(const ChannelAddress& channel, ByteSpan hartFrame)
{
    std::optional<Bytes> reply;
    WithConnection([&](CTcpConnection& connection) {
        if (Write(connection, channel, hartFrame))
            reply = Read(connection, channel);
    });
    return reply;
}

bool HartOverEthernetDriver::Probe(CTcpConnection& connection)
{
    return Confirm(connection, {Request::Operation::Probe, NextSequence()}, ReplyBlock::Idle, ProbeTimeout);
}

bool HartOverEthernetDriver::Write(CTcpConnection& connection, const ChannelAddress& channel, ByteSpan hartFrame)
{
    const Request request{Request::Operation::Write, NextSequence(), &channel, hartFrame};
    return !hartFrame.empty() && hartFrame.size() <= MaximumHartFrameSize &&
           Confirm(connection, request, ReplyBlock::Done, WriteTimeout);
}

bool HartOverEthernetDriver::Confirm(CTcpConnection& connection, const Request& request, std::uint32_t state,
                                     std::chrono::milliseconds timeout)
{
    for (int switchOvers = 0; switchOvers <= MaximumSwitchOvers; ++switchOvers) {
        const std::optional<Bytes> bytes =
            connection.Exchange(request.For(CurrentHead()), {Reply::HeaderSize, timeout});
        if (!bytes || bytes->size() != Reply::HeaderSize)
            return false;
        const Reply reply(*bytes);
        if (!reply.AsksForOtherHead())
            return reply.Confirms(request.sequence, state);
        FollowSwitchOver(reply);
    }
    return false;
}

std::optional<Bytes> HartOverEthernetDriver::Read(CTcpConnection& connection, const ChannelAddress& channel)
{
    const Request request{Request::Operation::Read, NextSequence(), &channel};
    const CTcpConnection::Expectation expected{Reply::HeaderSize + MaximumHartFrameSize, ReadTimeout,
                                               [&](ByteSpan bytes) { return Reply(bytes).IsWhole(request.sequence); }};
    const auto deadline = Clock().Now() + NotReadyLimit;
    bool notReady = false;              // as the last reply said: a pass without one asks again only then
    const Ipv4Address* again = nullptr; // the head that was asked, while its request goes again as it was
    for (int switchOvers = 0; switchOvers <= MaximumSwitchOvers && connection.IsOpen();) {
        const Ipv4Address& head = again ? *again : CurrentHead();
        const std::optional<Bytes> bytes = connection.Exchange(request.For(head), expected);
        if (!bytes)
            return std::nullopt; // the way to the head failed, whatever an earlier reply said
        const Reply reply(*bytes);
        const bool answered = bytes->size() >= MinimumReadReplySize;
        if (answered)
            notReady = reply.IsNotReady();
        if (reply.AsksForOtherHead())
            FollowSwitchOver(reply);
        again = answered ? &head : nullptr;

        if (notReady) {
            if (Clock().Now() >= deadline)
                return Bytes(); // the head answers, and the instrument doesn't
        } else if (reply.AsksForOtherHead()) {
            again = nullptr;
            ++switchOvers;
        } else if (!reply.IsWhole(request.sequence)) {
            return std::nullopt;
        } else {
            return reply.CarriesHartFrame(request.sequence) ? Bytes(reply.hartFrame.begin(), reply.hartFrame.end())
                                                            : Bytes();
        }
    }
    // Heads that keep sending the request to each other have answered too.
    return connection.IsOpen() ? std::optional(Bytes()) : std::nullopt;
}

const Ipv4Address& HartOverEthernetDriver::CurrentHead() const
{
    return m_useSecondary && m_secondary ? *m_secondary : m_primary;
}

void HartOverEthernetDriver::FollowSwitchOver(const Reply& reply)
{
    if (reply.IsAccepted())
        m_useSecondary = !m_useSecondary;
}

} // namespace profinet_head
