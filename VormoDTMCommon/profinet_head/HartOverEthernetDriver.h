#pragma once

#include "VormoDTMCommon/ethernet/EthernetDriverBase.h"
#include "VormoDTMCommon/profinet_head/HartOverEthernetFrame.h"

namespace profinet_head {

// Carries a HART frame through the controller and a head to an instrument, and the reply back. Of a redundant pair it
// addresses one head until that says to use the other.
class HartOverEthernetDriver final : public EthernetDriverBase {
public:
    using EthernetDriverBase::EthernetDriverBase;

    void SetHeadAddresses(const Ipv4Address& primary, const std::optional<Ipv4Address>& secondary);

    // A write and a read. The reply is as it came, unchecked; empty when the head answered without one, as for a
    // channel without an instrument. None when the way to the head failed: the controller hung up, cut a reply short
    // or stayed silent.
    std::optional<Bytes> Transact(const ChannelAddress& channel, ByteSpan hartFrame);

private:
    bool Probe(CTcpConnection& connection) override;
    bool Write(CTcpConnection& connection, const ChannelAddress& channel, ByteSpan hartFrame);
    std::optional<Bytes> Read(CTcpConnection& connection, const ChannelAddress& channel);

    bool Confirm(CTcpConnection& connection, const Request& request, std::uint32_t state,
                 std::chrono::milliseconds timeout);
    const Ipv4Address& CurrentHead() const;
    void FollowSwitchOver(const Reply& reply);

    Ipv4Address m_primary = {};
    std::optional<Ipv4Address> m_secondary;
    bool m_useSecondary = false;
};

} // namespace profinet_head
