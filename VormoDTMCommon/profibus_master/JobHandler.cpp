#include "VormoDTMCommon/profibus_master/JobHandler.h"

#include "VormoDTMCommon/family/ChannelTable.h"
#include "VormoDTMCommon/family/JobOutcome.h"
#include "VormoDTMCommon/profibus_master/TransactionOperation.h"
#include "dtmbaselibrary/Profibus/DPV1XMLExtractor.h"
#include "dtmbaselibrary/communication/JobConnectBase.h"
#include "dtmbaselibrary/communication/JobDisconnectBase.h"
#include "dtmbaselibrary/communication/JobTransactionBase.h"

namespace profibus_master {
namespace {

constexpr wchar_t RemoteAddressKey[] = L"RemoteAddress";
constexpr wchar_t ApiKey[] = L"API";

CDPV1XMLExtractor Read(const std::wstring& request)
{
    CDPV1XMLExtractor extractor;
    extractor.LoadXML(request);
    return extractor;
}

std::uint8_t RemoteAddressOf(const CConnection& connection)
{
    return CConversions::to_byte(connection.GetValue(RemoteAddressKey));
}

class CCommJobConnect final : public CJobConnectBase {
public:
    CCommJobConnect(IJobEnvironment& environment, ProfibusOverEthernetDriver& driver,
                    IFdtCommunicationEvents& requester, const std::wstring& invokeId, const CDPV1XMLExtractor& request)
        : CJobConnectBase(environment), m_driver(driver), m_station{request.GetApi(), request.GetBusAddress()}
    {
        InitializeBase(invokeId, &requester);
        GetConnection().SetValue(RemoteAddressKey, CConversions::to_string(m_station.busAddress));
        GetConnection().SetValue(ApiKey, CConversions::to_string(m_station.api));
    }

private:
    void DoExecute(SchemaVersion& fdtVersion) override
    {
        if (!m_driver.Execute())
            ThrowCommunicationError("CCommJobConnect::DoExecute", CommunicationError::NoConnection, GetEnvironment());
        fdtVersion = ConnectionVersion;
        PostResponse(true, CDPV1XMLBuilder().CreateConnectResponse(m_station, GetConnection().GetId()));
    }

    ProfibusOverEthernetDriver& m_driver;
    DPV1Station m_station;
};

class CCommJobDisconnect final : public CJobDisconnectBase {
public:
    CCommJobDisconnect(IJobEnvironment& environment, const std::wstring& invokeId, const CDPV1XMLExtractor& request)
        : CJobDisconnectBase(environment), m_api(request.GetApi())
    {
        InitializeBase(invokeId, request.GetCommunicationReference());
    }

private:
    // The handler takes the DTM offline after the last one.
    void DoExecute(CConnection& connection) override
    {
        PostResponse(
            CDPV1XMLBuilder::CreateDisconnectResponse({m_api, RemoteAddressOf(connection)}, connection.GetId()));
    }

    std::uint8_t m_api;
};

class CCommJobTransaction final : public CJobTransactionBase {
public:
    CCommJobTransaction(IJobEnvironment& environment, ProfibusOverEthernetDriver& driver,
                        const std::atomic<bool>& stopping, const std::wstring& invokeId,
                        const CDPV1XMLExtractor& request, const ChannelAddress& channel)
        : CJobTransactionBase(environment), m_driver(driver), m_stopping(stopping), m_masterSlot(channel.slot)
    {
        InitializeBase(invokeId, request.GetCommunicationReference());
        m_record = {request.GetSlot(), request.GetIndex()};
        if (request.Contains(L"//FDT/WriteRequest"))
            m_operation = std::make_unique<WriteTransaction>(request.GetByteArray());
        else if (request.Contains(L"//FDT/ReadRequest"))
            m_operation = std::make_unique<ReadTransaction>();
        else
            throw CBaseException("CCommJobTransaction::Initialize", ErrorCode::NotSupported);
    }

private:
    void DoExecute(CConnection& connection) override
    {
        const RecordAddress address{m_masterSlot, RemoteAddressOf(connection), m_record};
        const TransactionOperation::Outcome outcome =
            m_operation->Run(m_driver, address, GetCommunicationReference(), [this] { return IsAwaited(); });
        switch (outcome.action) {
        case DisconnectAction::None: return PostResponse(outcome.response);
        case DisconnectAction::DisconnectRemote:
            return Fail(CommunicationError::NoConnection, {connection.GetId()},
                        L"The slave at bus address " + CConversions::to_string(address.busAddress) +
                            L" behind the master module in slot " + CConversions::to_string(m_masterSlot) +
                            L" answered error " + std::to_wstring(outcome.resultCode));
        case DisconnectAction::DisconnectAll:
            return Fail(CommunicationError::Abort, GetEnvironment().GetConnectionList().GetIds(),
                        L"The controller can't be reached, or doesn't answer as it should");
        case DisconnectAction::GenericError: return Fail(CommunicationError::UnknownError, {}, {});
        case DisconnectAction::Abandoned: return Fail(CommunicationError::Abort, {}, {});
        }
    }

    // The requester may have aborted its connection, or the DTM be on its way to release its communication.
    bool IsAwaited() const
    {
        return !m_stopping && GetEnvironment().GetConnectionList().Contains(GetCommunicationReference());
    }

    void Fail(CommunicationError error, const std::vector<std::wstring>& lostConnections,
              const std::wstring& reason) const
    {
        const CLocation location = "CCommJobTransaction::DoExecute";
        if (!lostConnections.empty())
            ReportLoss(location, lostConnections, reason);
        for (const std::wstring& reference : lostConnections)
            GetEnvironment().OnConnectionClosed(reference);
        ThrowCommunicationError(location, error, GetEnvironment());
    }

    void ReportLoss(const CLocation& location, const std::vector<std::wstring>& lostConnections,
                    const std::wstring& reason) const
    {
        std::wstring text = reason + L", so these connections end:";
        for (const std::wstring& reference : lostConnections)
            text += L" " + reference;
        GetLogger().Log(LogLevel::Warning, GetEnvironment().GetTag(), location, text);
    }

    ProfibusOverEthernetDriver& m_driver;
    const std::atomic<bool>& m_stopping;
    std::uint8_t m_masterSlot;
    DPV1Record m_record;
    std::unique_ptr<TransactionOperation> m_operation;
};

} // namespace

CJobHandler::~CJobHandler()
{
    LogErrors(L"", "", [this] { StopAfterExchange(NotifyRequesters::No); });
}

void CJobHandler::StopAfterExchange(NotifyRequesters notify)
{
    m_stopping = true;
    Stop(notify);
    m_stopping = false;
}

std::shared_ptr<IJob> CJobHandler::CreateConnectJob(IFdtCommunicationEvents& requester, const std::wstring& invokeId,
                                                    const std::wstring& request, const std::wstring&, ChannelContext*)
{
    return std::make_shared<CCommJobConnect>(*this, m_driver, requester, invokeId, Read(request));
}

std::shared_ptr<IJob> CJobHandler::CreateDisconnectJob(const std::wstring& invokeId, const std::wstring& request,
                                                       ChannelContext*)
{
    return std::make_shared<CCommJobDisconnect>(*this, invokeId, Read(request));
}

std::shared_ptr<IJob> CJobHandler::CreateTransactionJob(const std::wstring& invokeId, const std::wstring& request,
                                                        ChannelContext* context)
{
    return std::make_shared<CCommJobTransaction>(*this, m_driver, m_stopping, invokeId, Read(request),
                                                 AddressOf(context));
}

// The master is Online exactly while a child holds a connection: a connect under way holds none until it has
// succeeded, and the decision after it comes before its answer.
void CJobHandler::SettleState(const WayFacts& facts)
{
    facts.listed ? GoOnline(GetDTMStatus()) : GoOffline(GetDTMStatus());
}

} // namespace profibus_master
