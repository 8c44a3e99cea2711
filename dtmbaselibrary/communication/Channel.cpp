/*
 * Decides which interfaces a channel shows, and answers for its flags, id, path and protocols and
 * for function blocks. Protocols come in through AddSupportedProtocol and are used in two ways:
 * IsProtocolSupported searches them, and WriteSupportedProtocols turns them into one XML text. Two
 * methods hand out that text: one refuses an empty list, the other checks the DTM's state first
 * and answers an empty list with empty text.
 */
#include "dtmbaselibrary/communication/Channel.h"

#include "dtmbaselibrary/foundation/Paths.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "platform/xml/Escape.h"

#include <algorithm>

namespace {

constexpr wchar_t FailSafeData[] = L"<?xml version='1.0'?><FDT xmlns='x-schema:FDTFailSafeDataSchema.xml' "
                                   L"xmlns:fdt='x-schema:FDTDataTypesSchema.xml' />";

} // namespace

// Null stands for an interface this channel does not offer. With the Communication flag nothing is
// hidden; with ModuleSlot alone the scan and sub-topology interfaces are; with neither,
// communication and function block data are hidden too. COM expects this set to stay the same for
// an object's life, so the flags must not change once a channel is handed out.
IUnknown* CChannel::FindInterface(const IID& id)
{
    const bool hasSubTopology = m_data.flags & ChannelFlag::Communication;
    const bool communicates = hasSubTopology || (m_data.flags & ChannelFlag::ModuleSlot);
    if (!communicates && (id == __uuidof(IFdtCommunication) || id == __uuidof(IFdtFunctionBlockData)))
        return nullptr;
    if (!hasSubTopology && (id == __uuidof(IFdtChannelScan) || id == __uuidof(IFdtChannelSubTopology) ||
                            id == __uuidof(IFdtChannelSubTopology2)))
        return nullptr;
    return ComObject::FindInterface(id);
}

HRESULT CChannel::GetChannelFlags(long* result)
{
    // Needs only the channel's own data, so it answers even after the DTM has gone.
    return com::Return(result, [&] { return m_data.flags; });
}

HRESULT CChannel::GetChannelId(BSTR* result)
{
    return ReturnText("CChannel::GetChannelId", result, [&] { return m_id; });
}

HRESULT CChannel::GetChannelPath(BSTR* result)
{
    return ReturnText("CChannel::GetChannelPath", result, [&] {
        m_dtm.status.VerifyCondition(DtmCall::FdtChannel);
        return CombineUrl(m_dtm.status.GetSystemTag(), m_id);
    });
}

HRESULT CChannel::AddSupportedProtocol(BSTR protocolId, BSTR protocolName)
{
    Guarded("CChannel::AddSupportedProtocol", [&] {
        m_protocols.push_back({com::ToString(protocolId), com::ToString(protocolName)});
    });
    // The caller gets S_OK even if the entry could not be added; only the log tells.
    return S_OK;
}

HRESULT CChannel::GetSupportedProtocolsXML(BSTR* result)
{
    // An empty list is reported in the HRESULT here, before the common frame, which would turn it
    // into a logged error and an empty text.
    if (result && m_protocols.empty())
        return ToResult(ErrorCode::NotInitialized);
    return ReturnText("CChannel::GetSupportedProtocolsXML", result, [&] { return WriteSupportedProtocols(); });
}

HRESULT CChannel::GetSupportedProtocols(BSTR* result)
{
    return ReturnText("CChannel::GetSupportedProtocols", result, [&] {
        m_dtm.status.VerifyCondition(DtmCall::GetSupportedProtocols);
        return m_protocols.empty() ? std::wstring() : WriteSupportedProtocols();
    });
}

bool CChannel::IsProtocolSupported(const std::wstring& protocolId) const
{
    // False for an empty list, so ConnectRequest refuses each protocol until one has been added.
    return std::ranges::any_of(
        m_protocols, [&](const Protocol& protocol) { return CStringUtilities::Equals(protocol.id, protocolId, true); });
}

// A text that the frame's schema refuses is logged, and handed out all the same.
std::wstring CChannel::WriteSupportedProtocols() const
{
    std::wstring text = L"<?xml version='1.0'?><FDT xmlns='x-schema:DTMProtocolsSchema.xml' "
                        L"xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><fdt:BusCategories>";
    for (const Protocol& protocol : m_protocols) {
        // Id and name come from the caller and are escaped so that a quote or an ampersand cannot
        // break the attribute.
        text += L"<fdt:BusCategory busCategory='" + xml::Escape(protocol.id) + L"' busCategoryName='" +
                xml::Escape(protocol.name) + L"'><fdt:CommunicationTypeEntry communicationType='" +
                CommunicationTypeToString(CommunicationType::Supported) + L"'/></fdt:BusCategory>";
    }
    text += L"</fdt:BusCategories></FDT>";

    const CLocation location = "CChannel::GetSupportedProtocolsXML";
    // Needs its own frame: without it the exception would reach the caller's frame and the text
    // would be lost. The log names GetSupportedProtocolsXML even when GetSupportedProtocols asked.
    Guarded(location, [&] { GetXMLLoader().Validate(location, text); });
    return text;
}

HRESULT CChannel::RequestFunctionBlock(BSTR /*block*/, VARIANT_BOOL* result)
{
    // The answer is false either way; the state check only adds a log entry when the call comes at
    // the wrong time.
    return ReturnFlag("", result, [&] {
        m_dtm.status.VerifyCondition(DtmCall::FunctionBlockData);
        return false;
    });
}

HRESULT CChannel::GetFailSafeData(BSTR /*block*/, BSTR* result)
{
    // The same document without content goes out for whichever block is named. A refused state
    // gives null instead.
    return ReturnTextOrNull("", result, [&] {
        m_dtm.status.VerifyCondition(DtmCall::FunctionBlockData);
        return FailSafeData;
    });
}
