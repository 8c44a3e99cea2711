#include "VormoDTMCommon/family/HartJobs.h"

#include "VormoDTMCommon/family/JobOutcome.h"
#include "VormoDTMCommon/family/ScanAnswer.h"
#include "dtmbaselibrary/HART/HartXMLBuilder.h"
#include "dtmbaselibrary/HART/HartXMLExtractor.h"

namespace {

constexpr std::uint8_t RequestPreambles = 5;

CHartXMLExtractor Read(const std::wstring& request)
{
    CHartXMLExtractor extractor;
    extractor.LoadXML(request);
    return extractor;
}

} // namespace

CHartJobConnect::CHartJobConnect(IJobEnvironment& environment, IFdtCommunicationEvents& requester,
                                 const std::wstring& invokeId, const std::wstring& request, ChannelAddress& address)
    : CJobConnectBase(environment), m_address(address)
{
    InitializeBase(invokeId, &requester);
    m_shortAddress = Read(request).GetShortAddress();
}

void CHartJobConnect::DoExecute(SchemaVersion& fdtVersion)
{
    const std::optional<HartIdentity> instrument = Identify(m_address);
    if (!instrument || !WayToTheBusStands())
        ThrowCommunicationError("CCommJobConnect::DoExecute", CommunicationError::NoConnection, GetEnvironment());
    m_address.longAddress = instrument->longAddress;
    m_address.preambleCount = RequestPreambles;

    std::wstring response = CHartXMLBuilder::CreateConnectResponse(GetEnvironment().GetTag(), m_address.preambleCount,
                                                                   false, GetConnection().GetId(), m_shortAddress);
    fdtVersion = ConnectionVersion;
    PostResponse(true, std::move(response));
}

CHartJobDisconnect::CHartJobDisconnect(IJobEnvironment& environment, const std::wstring& invokeId,
                                       const std::wstring& request)
    : CJobDisconnectBase(environment)
{
    InitializeBase(invokeId, Read(request).GetCommunicationReference());
}

void CHartJobDisconnect::DoExecute(CConnection& connection)
{
    PostResponse(CHartXMLBuilder::CreateDisconnectResponse(connection.GetId()));
}

CHartJobTransaction::CHartJobTransaction(IJobEnvironment& environment, const std::wstring& invokeId,
                                         const std::wstring& request, const ChannelAddress& address)
    : CJobTransactionBase(environment), m_address(address)
{
    const CHartXMLExtractor extractor = Read(request);
    InitializeBase(invokeId, extractor.GetCommunicationReference());
    m_command = extractor.GetCommandNumber();
    if (extractor.Contains(L"//FDT/DataExchangeRequest"))
        m_hexData = extractor.GetByteArray();
}

void CHartJobTransaction::DoExecute(CConnection&)
{
    const HartReply reply = Exchange(m_address, m_command, CConversions::to_byte_array(m_hexData));
    const HartReplyStatus status{reply.deviceStatus, reply.IsCommandResponse(), reply.responseCode};
    PostResponse(CHartXMLBuilder::CreateDataExchangeResponse(m_command, GetCommunicationReference(), status,
                                                             CConversions::to_hex_string(reply.data)));
}

CHartJobScan::CHartJobScan(IJobEnvironment& environment, IDTMNotification& notification, const std::wstring& invokeId,
                           const std::wstring& request, const ChannelAddress& address)
    : CJobScanBase(environment, notification), m_address(address)
{
    InitializeBase(invokeId, request, Cancellable::Yes);
}

void CHartJobScan::DoExecute()
{
    if (!TestConnection(m_address))
        ThrowCommunicationError("CCommJobScan::DoExecute", CommunicationError::NoConnection, GetEnvironment());
    PostResponse(CreateScanAnswer(GetScanMode(), Identify(m_address)));
}
