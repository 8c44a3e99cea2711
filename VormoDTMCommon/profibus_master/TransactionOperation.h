#pragma once

#include "VormoDTMCommon/profibus_master/ProfibusOverEthernetDriver.h"

namespace profibus_master {

enum class DisconnectAction { None, DisconnectRemote, DisconnectAll, GenericError };

// One read or write for a child, repeated while the slave or the controller seems to be gone.
class TransactionOperation {
public:
    struct Outcome {
        DisconnectAction action;
        std::wstring response = {}; // only with None
    };

    virtual ~TransactionOperation() = default;

    Outcome Run(ProfibusOverEthernetDriver& driver, const RecordAddress& address, const std::wstring& reference);

private:
    static DisconnectAction GetDisconnectAction(int resultCode);

    virtual void Prepare() {}
    virtual DriverResult Execute(ProfibusOverEthernetDriver& driver, const RecordAddress& address) const = 0;
    virtual std::wstring BuildResponse(DPV1Record record, const std::wstring& reference, ByteSpan data) const = 0;
};

class ReadTransaction final : public TransactionOperation {
private:
    DriverResult Execute(ProfibusOverEthernetDriver& driver, const RecordAddress& address) const override;
    std::wstring BuildResponse(DPV1Record record, const std::wstring& reference, ByteSpan data) const override;
};

class WriteTransaction final : public TransactionOperation {
public:
    explicit WriteTransaction(std::wstring hexData) : m_hexData(std::move(hexData)) {}

private:
    void Prepare() override { m_data = CConversions::to_byte_array(m_hexData); }
    DriverResult Execute(ProfibusOverEthernetDriver& driver, const RecordAddress& address) const override;
    std::wstring BuildResponse(DPV1Record record, const std::wstring& reference, ByteSpan data) const override;

    std::wstring m_hexData;
    Bytes m_data;
};

} // namespace profibus_master
