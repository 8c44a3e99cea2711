#include "VormoDTMCommon/profibus_master/TransactionOperation.h"

#include <algorithm>

namespace profibus_master {
namespace {

constexpr int MaximumAttempts = 6;
constexpr int SlaveIsGoneErrors[] = {5, 7, 8, 9, 10};

} // namespace

TransactionOperation::Outcome TransactionOperation::Run(ProfibusOverEthernetDriver& driver,
                                                        const RecordAddress& address, const std::wstring& reference,
                                                        const ProfibusOverEthernetDriver::GoOn& goOn)
{
    if (!Prepare())
        return {DisconnectAction::GenericError};
    DriverResult result; // a failed connection test leaves it as it was
    for (int attempt = 1; goOn(); ++attempt) {
        if (driver.Execute())
            result = Execute(driver, address, goOn);
        const DisconnectAction action = GetDisconnectAction(result.code);
        if (action == DisconnectAction::None)
            return {action, BuildResponse(address.record, reference, result.data)};
        // Whoever gave up on the request doesn't lose other connections with it.
        if (!goOn())
            break;
        if (action == DisconnectAction::GenericError || attempt == MaximumAttempts)
            return {action, {}, result.code};
        driver.Clock().Sleep(ProfibusOverEthernetDriver::RetryPause);
    }
    return {DisconnectAction::Abandoned, {}, result.code};
}

DisconnectAction TransactionOperation::GetDisconnectAction(int resultCode)
{
    if (resultCode == DriverResult::Success)
        return DisconnectAction::None;
    if (resultCode == DriverResult::TransportFailure)
        return DisconnectAction::DisconnectAll;
    return std::ranges::count(SlaveIsGoneErrors, resultCode) > 0 ? DisconnectAction::DisconnectRemote
                                                                 : DisconnectAction::GenericError;
}

DriverResult ReadTransaction::Execute(ProfibusOverEthernetDriver& driver, const RecordAddress& address,
                                      const ProfibusOverEthernetDriver::GoOn& goOn) const
{
    return driver.ReadWithRetry(address, goOn);
}

std::wstring ReadTransaction::BuildResponse(DPV1Record record, const std::wstring& reference, ByteSpan data) const
{
    return CDPV1XMLBuilder::CreateReadResponse(record, reference, data);
}

bool WriteTransaction::Prepare()
{
    m_data = CConversions::to_byte_array(m_hexData);
    return ProfibusOverEthernetDriver::FitsOneWrite(m_data);
}

DriverResult WriteTransaction::Execute(ProfibusOverEthernetDriver& driver, const RecordAddress& address,
                                       const ProfibusOverEthernetDriver::GoOn& goOn) const
{
    return driver.WriteWithRetry(address, m_data, goOn);
}

std::wstring WriteTransaction::BuildResponse(DPV1Record record, const std::wstring& reference, ByteSpan) const
{
    return CDPV1XMLBuilder::CreateWriteResponse(record, reference);
}

} // namespace profibus_master
