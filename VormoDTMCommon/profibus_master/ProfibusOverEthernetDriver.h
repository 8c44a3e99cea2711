#pragma once

#include "VormoDTMCommon/ethernet/EthernetDriverBase.h"
#include "dtmbaselibrary/Profibus/DPV1XMLBuilder.h"

namespace profibus_master {

struct RecordAddress {
    std::uint8_t masterSlot; // of the master module in the rack
    std::uint8_t busAddress;
    DPV1Record record;
};

struct DriverResult {
    static constexpr int Success = 0;
    static constexpr int TransportFailure = 999;

    int code = TransportFailure; // or the controller's error byte
    Bytes data = {};
};

// Carries DPV1 reads and writes through the controller to a master module. Each is tried twice at the most.
class ProfibusOverEthernetDriver final : public EthernetDriverBase {
public:
    static constexpr std::chrono::milliseconds RetryPause{300};

    // Asked before each further exchange, from under the driver's lock: false ends the attempts.
    using GoOn = std::function<bool()>;

    using EthernetDriverBase::Clock;
    using EthernetDriverBase::EthernetDriverBase;

    // Whether the data can go in one write. Nothing else is ever sent.
    static bool FitsOneWrite(ByteSpan data);

    DriverResult WriteWithRetry(const RecordAddress& address, ByteSpan data, const GoOn& goOn);
    DriverResult ReadWithRetry(const RecordAddress& address, const GoOn& goOn);

private:
    bool Probe(CTcpConnection& connection) override;
    DriverResult Write(CTcpConnection& connection, const RecordAddress& address, ByteSpan data);
    DriverResult Read(CTcpConnection& connection, const RecordAddress& address);
    DriverResult WithRetry(const std::function<DriverResult(CTcpConnection&)>& exchange, const GoOn& goOn);
};

} // namespace profibus_master
