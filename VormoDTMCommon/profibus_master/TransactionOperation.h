#pragma once

#include "VormoDTMCommon/profibus_master/ProfibusOverEthernetDriver.h"

namespace profibus_master {

// Abandoned: its requester has gone, or the handler stops, so nobody waits for the answer.
enum class DisconnectAction { None, DisconnectRemote, DisconnectAll, GenericError, Abandoned };

// One read or write for a child, repeated while the slave or the controller seems to be gone and the child still waits.
class TransactionOperation {
public:
    struct Outcome {
        DisconnectAction action;
        std::wstring response = {};             // only with None
        int resultCode = DriverResult::Success; // of the last exchange
    };

    virtual ~TransactionOperation() = default;

    // Stops trying as soon as goOn is false, at the latest when the exchange under way ends.
    Outcome Run(ProfibusOverEthernetDriver& driver, const RecordAddress& address, const std::wstring& reference,
                const ProfibusOverEthernetDriver::GoOn& goOn);

private:
    static DisconnectAction GetDisconnectAction(int resultCode);

    // False refuses the request before anything is sent.
    virtual bool Prepare() { return true; }
    virtual DriverResult Execute(ProfibusOverEthernetDriver& driver, const RecordAddress& address,
                                 const ProfibusOverEthernetDriver::GoOn& goOn) const = 0;
    virtual std::wstring BuildResponse(DPV1Record record, const std::wstring& reference, ByteSpan data) const = 0;
};

class ReadTransaction final : public TransactionOperation {
private:
    DriverResult Execute(ProfibusOverEthernetDriver& driver, const RecordAddress& address,
                         const ProfibusOverEthernetDriver::GoOn& goOn) const override;
    std::wstring BuildResponse(DPV1Record record, const std::wstring& reference, ByteSpan data) const override;
};

class WriteTransaction final : public TransactionOperation {
public:
    explicit WriteTransaction(std::wstring hexData) : m_hexData(std::move(hexData)) {}

private:
    bool Prepare() override;
    DriverResult Execute(ProfibusOverEthernetDriver& driver, const RecordAddress& address,
                         const ProfibusOverEthernetDriver::GoOn& goOn) const override;
    std::wstring BuildResponse(DPV1Record record, const std::wstring& reference, ByteSpan data) const override;

    std::wstring m_hexData;
    Bytes m_data;
};

} // namespace profibus_master
