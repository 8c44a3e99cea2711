#pragma once

#include "dtmbaselibrary/communication/ChannelCallbackBase.h"
#include "dtmbaselibrary/communication/IJobHandlerBase.h"
#include "platform/com/Ptr.h"

// The bits that say what a channel offers.
namespace ChannelFlag {
inline constexpr long Communication = 1; // with sub-topology and scan
inline constexpr long ModuleSlot = 2;    // communication alone
inline constexpr long ProcessValue = 4;  // the frame can protect the channel
} // namespace ChannelFlag

// What a device gives each of its channels. Each pointer may be null; what it points to lives as long as the device.
struct ChannelData {
    long flags = ChannelFlag::Communication;
    IJobHandlerBase* jobHandler = nullptr;
    CChannelCallbackBase* callback = nullptr;
    ChannelContext* context = nullptr;
};

// How a device builds its channels.
class IChannelAdministration {
public:
    virtual ~IChannelAdministration() = default;

    // The frame sees a new channel only once it is added. The key becomes its id.
    virtual com::Ptr<IFdtChannel> CreateChannel(const ChannelData& data) = 0;
    virtual void AddChannel(const std::wstring& key, IFdtChannel& channel) = 0;

    // Null when the DTM has none.
    virtual com::Ptr<IChannelDictionaryLookup> GetChannelDictionary() = 0;
    virtual void ClearChannels() = 0;
};
