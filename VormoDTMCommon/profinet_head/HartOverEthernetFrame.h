#pragma once

#include "VormoDTMCommon/ethernet/ControllerBlock.h"
#include "VormoDTMCommon/ethernet/Endpoint.h"
#include "VormoDTMCommon/family/ChannelTable.h"

namespace profinet_head {

inline constexpr size_t MaximumHartFrameSize = 284;

struct Request {
    enum class Operation : std::uint8_t { Probe = 0, Write = 1, Read = 2 };

    Operation operation;
    std::uint32_t sequence;
    const ChannelAddress* channel = nullptr; // none for a probe
    ByteSpan hartFrame = {};

    // A routing header for the controller, a header for the head, then the HART frame.
    Bytes For(const Ipv4Address& head) const;
};

// The controller's block, the head's block, then the HART frame of a read. It views the bytes that it is given.
struct Reply {
    static constexpr size_t HeaderSize = 2 * ReplyBlock::Size;

    explicit Reply(ByteSpan bytes);

    bool IsAccepted() const { return controller.code == 0; }
    bool AsksForOtherHead() const;
    bool IsNotReady() const { return head.state == ReplyBlock::NotReady; }
    bool Confirms(std::uint32_t sequence, std::uint32_t state) const;
    bool CarriesHartFrame(std::uint32_t sequence) const;
    // Whether nothing more is to come of the reply to a read.
    bool IsWhole(std::uint32_t sequence) const;

    size_t size;
    ReplyBlock controller;
    ReplyBlock head;
    ByteSpan hartFrame;
};

} // namespace profinet_head
