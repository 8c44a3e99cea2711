#pragma once

#include "VormoDTMCommon/family/DeviceIdentity.h"
#include "VormoDTMCommon/family/HartFrame.h"
#include "dtmbaselibrary/communication/IJobHandlerBase.h"

// Where a channel's requests go. The long address and the preamble count belong to the job handler's execute worker.
struct ChannelAddress : ChannelContext {
    std::uint8_t rack = 0;
    std::uint8_t slot = 0;
    std::uint8_t channel = 0;
    HartLongAddress longAddress = {};
    std::uint8_t preambleCount = 0; // until a connect has found the instrument
};

// The address behind the context of one of our channels.
ChannelAddress& AddressOf(ChannelContext* context);

struct ChannelTable {
    struct Entry {
        std::wstring name;
        ChannelAddress address;
    };

    Protocol protocol;
    std::vector<Entry> entries;
};

// Eight HART channels in each slot. Their names count from 0, their addresses from what the head expects.
ChannelTable CreateHartChannelTable(std::uint8_t firstChannel);
// One PROFIBUS channel in each slot.
ChannelTable CreateProfibusChannelTable();
