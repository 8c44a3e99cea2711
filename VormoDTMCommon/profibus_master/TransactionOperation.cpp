#include "VormoDTMCommon/profibus_master/TransactionOperation.h"

#include <algorithm>

namespace profibus_master {
namespace {

constexpr int MaximumAttempts = 6;
constexpr int SlaveIsGoneErrors[] = {5, 7, 8, 9, 10};

} // namespace

TransactionOperation::Outcome TransactionOperation::Run(ProfibusOverEthernetDriver& driver,
                                                        const RecordAddress& address, const std::wstring& reference)
{
    Prepare();
    DriverResult result; // a failed connection test leaves it as it was
    for (int attempt = 1;; ++attempt) {
        if (driver.Execute())
            result = Execute(driver, address);
        const DisconnectAction action = GetDisconnectAction(result.code);
        if (action == DisconnectAction::None)
            return {action, BuildResponse(address.record, reference, result.data)};
        if (action == DisconnectAction::GenericError || attempt == MaximumAttempts)
            return {action};
        driver.Clock().Sleep(ProfibusOverEthernetDriver::RetryPause);
    }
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

DriverResult ReadTransaction::Execute(ProfibusOverEthernetDriver& driver, const RecordAddress& address) const
{
    return driver.ReadWithRetry(address);
}

std::wstring ReadTransaction::BuildResponse(DPV1Record record, const std::wstring& reference, ByteSpan data) const
{
    return CDPV1XMLBuilder::CreateReadResponse(record, reference, data);
}

DriverResult WriteTransaction::Execute(ProfibusOverEthernetDriver& driver, const RecordAddress& address) const
{
    return driver.WriteWithRetry(address, m_data);
}

std::wstring WriteTransaction::BuildResponse(DPV1Record record, const std::wstring& reference, ByteSpan) const
{
    return CDPV1XMLBuilder::CreateWriteResponse(record, reference);
}

} // namespace profibus_master
