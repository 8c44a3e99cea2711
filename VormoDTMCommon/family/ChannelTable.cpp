#include "VormoDTMCommon/family/ChannelTable.h"

#include "dtmbaselibrary/foundation/BaseException.h"

namespace {

constexpr std::uint8_t SlotCount = 24;
constexpr std::uint8_t ChannelsPerSlot = 8;

std::wstring SlotName(std::uint8_t slot)
{
    const std::wstring number = std::to_wstring(slot);
    return (number.size() == 1 ? L"Rack 0 Slot 0" : L"Rack 0 Slot ") + number;
}

} // namespace

ChannelAddress& AddressOf(ChannelContext* context)
{
    if (!context)
        throw CBaseException("AddressOf", ErrorCode::InvalidArgument);
    return static_cast<ChannelAddress&>(*context);
}

ChannelTable CreateHartChannelTable(std::uint8_t firstChannel)
{
    ChannelTable table{HartProtocol};
    for (std::uint8_t slot = 0; slot < SlotCount; ++slot) {
        for (std::uint8_t channel = 0; channel < ChannelsPerSlot; ++channel) {
            table.entries.push_back({SlotName(slot) + L" Channel " + std::to_wstring(channel),
                                     {.slot = slot, .channel = static_cast<std::uint8_t>(firstChannel + channel)}});
        }
    }
    return table;
}

ChannelTable CreateProfibusChannelTable()
{
    ChannelTable table{ProfibusProtocol};
    for (std::uint8_t slot = 0; slot < SlotCount; ++slot)
        table.entries.push_back({SlotName(slot), {.slot = slot}});
    return table;
}
