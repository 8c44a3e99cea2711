/*
 * Keeps the channel's id, tag and parameters. The values live in the DTM's property store, reached
 * through Properties with the channel's id, while m_parameters holds the document around them;
 * WriteParameters joins the two when a text is asked for. SetParameterXML loads its document with
 * validation off and takes no lock. SetChannelParameters validates, locks the data set, asks the
 * callback and signals a save. SetChannelId has to come first, because both the store and the
 * checks go by the id.
 */
#include "dtmbaselibrary/communication/Channel.h"
#include "dtmbaselibrary/communication/ChannelProperties.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"
#include "dtmbaselibrary/foundation/VariantRecord.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"
#include "dtmbaselibrary/persistence/PersistenceManager.h"

namespace {

// The same text as the tag in the template below; change the two together.
constexpr wchar_t InitialTag[] = L"CHANNEL_TAG";
constexpr wchar_t ParameterTemplate[] =
    L"<?xml version='1.0'?>"
    L"<FDT xmlns='x-schema:FDTBasicChannelParameterSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>"
    L"\t<FDTChannelType>\t\t<fdt:VersionInformation name=''/>\t</FDTChannelType>"
    L"\t<FDTBasicChannel fdt:tag='CHANNEL_TAG' fdt:id='CHANNEL_ID' /></FDT>";

// Shared by both setters, which choose whether to validate. It returns the parsed document, so the
// text need not be loaded a second time.
xml::Document ValidateChannelParameters(const std::wstring& text, Validation validation)
{
    xml::Document document = GetXMLLoader().LoadFromString(text, validation, GetFdtCommonNamespaceManager());
    const std::wstring tag = CXMLUtilities::GetNodeValue(document, CChannelProperties::TagQuery, Presence::Optional);
    // A tag such as A/B is refused. A document without a tag passes, since the optional value is
    // then empty.
    if (CStringUtilities::Contains(tag, L"/"))
        throw CBaseException("CChannel::ValidateChannelParameters", ErrorCode::InvalidTagCharacter, tag);
    return document;
}

} // namespace

CChannelProperties CChannel::Properties() const
{
    // The comparison with 0 makes a bool of the flag bits, as the braces allow no narrowing
    // conversion.
    return {m_dtm.persistence.GetPropertyStore(), m_id, (m_data.flags & ChannelFlag::ProcessValue) != 0};
}

// An empty document stands for the template.
std::wstring CChannel::WriteParameters(xml::Document document) const
{
    // Parsed anew on each call, because LoadInto then writes this channel's values into it.
    if (!document)
        document = GetXMLLoader().LoadFromString(ParameterTemplate, Validation::Off);
    // The store has the last word: a tag set after SetParameterXML appears in the text although
    // the kept document came with an older one.
    Properties().LoadInto(document);
    return document.Xml();
}

// The id can be set only once. After A, a second A does nothing and B is logged and ignored; the
// answer is S_OK each time.
HRESULT CChannel::SetChannelId(BSTR channelId)
{
    const CLocation location = "CChannel::SetChannelId";
    Guarded(location, [&] {
        const std::wstring id = com::ToString(channelId);
        if (id == m_id)
            return;
        if (!m_id.empty()) {
            GetLogger().Log(LogLevel::Warning, m_dtm.status.GetTag(), location, L"Channel ID ignored. Already set!",
                            id);
            return;
        }
        // The id has to be in place before the next line, as Properties reads it; in the other
        // order the initial tag would be stored for an empty id.
        m_id = id;
        Properties().SetTag(InitialTag);
    });
    return S_OK;
}

HRESULT CChannel::GetChannelTag(BSTR* result)
{
    return ReturnText("CChannel::GetChannelTag", result, [&] { return Properties().GetTag(); });
}

HRESULT CChannel::SetChannelTag(BSTR tag)
{
    // A tag that the data set could not hold is answered as refused. Any other failure is only logged and answered
    // with S_OK, as this method always was, also for a channel whose DTM has gone.
    bool tooLong = false;
    Guarded("CChannel::SetChannelTag", [&] {
        const std::wstring text = com::ToString(tag);
        // Found out before SetTag, which may throw, and kept outside the lambda, so that E_FAIL is
        // returned in that case too.
        tooLong = !FitsInRecord(text);
        Properties().SetTag(text);
    });
    return tooLong ? E_FAIL : S_OK;
}

HRESULT CChannel::IsChannelProtected(VARIANT_BOOL* result)
{
    return ReturnFlag("CChannel::IsChannelProtected", result, [&] { return Properties().IsProtected(); });
}

HRESULT CChannel::GetParameterXML(BSTR* result)
{
    // A missing id is reported in the HRESULT and not just logged. This needs only the channel's
    // own data, so it comes before the frame.
    if (result && m_id.empty()) {
        *result = nullptr;
        return ToResult(ErrorCode::NotInitialized);
    }
    return ReturnTextOrNull("CChannel::GetParameterXML", result, [&] { return WriteParameters(m_parameters); });
}

HRESULT CChannel::SetParameterXML(BSTR document)
{
    // The expired DTM is tested here because Guarded would only return false, and the caller would
    // then be told that the XML is invalid.
    if (m_id.empty() || m_dtm.lifetime.expired())
        return ToResult(ErrorCode::NotInitialized);
    VARIANT_BOOL isProtected = VARIANT_FALSE;
    IsChannelProtected(&isProtected);
    if (com::IsVariantTrue(isProtected))
        return ToResult(ErrorCode::ChannelProtected);

    // The order matters: the document is checked, then stored, then kept. If one of the first two
    // steps throws, m_parameters still holds the former document.
    const bool taken = Guarded("CChannel::SetParameterXML", [&] {
        const xml::Document parameters = ValidateChannelParameters(com::ToString(document), Validation::Off);
        Properties().StoreFrom(parameters);
        m_parameters = parameters;
    });
    // One code stands for whatever went wrong inside the frame; the log holds the actual cause.
    return taken ? S_OK : ToResult(ErrorCode::InvalidXmlFormat);
}

HRESULT CChannel::GetChannelParameters(BSTR /*path*/, BSTR protocolId, BSTR* result)
{
    const CLocation location = "CChannel::GetChannelParameters";
    return ReturnText(location, result, [&]() -> std::wstring {
        m_dtm.status.VerifyCondition(DtmCall::FdtChannel);
        const std::wstring protocol = com::ToString(protocolId);
        const std::wstring answer = m_data.callback ? m_data.callback->QueryChannelParameters(m_id, protocol) : L"";
        // The callback's text goes out unchanged, without values from the store, and even for a
        // protocol that was never added.
        if (!answer.empty())
            return CStringUtilities::Equals(answer, L"UNSUPPORTED", true) ? L"" : answer;
        if (IsProtocolSupported(protocol))
            return m_id.empty() ? L"" : WriteParameters(m_parameters);

        // An unknown protocol still gets a document, made from the template and the stored values
        // but not from m_parameters.
        std::wstring blank = WriteParameters({});
        GetLogger().Log(LogLevel::Warning, m_dtm.status.GetTag(), location,
                        L"Protocol is not supported. Did you forget to call AddSupportedProtocol()?", protocol);
        return blank;
    });
}

HRESULT CChannel::SetChannelParameters(BSTR /*path*/, BSTR protocolId, BSTR document, VARIANT_BOOL* result)
{
    const CLocation location = "CChannel::SetChannelParameters";
    // This outer frame keeps the DTM alive across the inner ones, so unlocking and signalling
    // still find it if the frame lets go of it meanwhile.
    return ReturnFlag(location, result, [&] {
        // Declared outside the work so that it is still known after an exception whether there is
        // a lock to give back.
        bool locked = false;
        const bool taken = Guarded(location, [&] {
            m_dtm.status.VerifyCondition(DtmCall::FdtChannel);
            locked = m_dtm.persistence.LockDataSet();
            if (!locked)
                throw CBaseException(location, ErrorCode::CannotLockDataSet);
            // The frame may have released the DTM while it granted the lock.
            m_dtm.status.VerifyCondition(DtmCall::FdtChannel);
            TakeParameters(location, com::ToString(protocolId), com::ToString(document));
            m_dtm.notification.SignalSaveRequest();
        });
        // Runs after success and failure alike, but only if the lock was granted. In its own
        // frame, a failed unlock is logged and does not change the result.
        if (locked)
            Guarded(location, [&] { m_dtm.persistence.UnlockDataSet(); });
        // The notification gets a general message; the particular cause is already in the log.
        if (!taken)
            m_dtm.notification.SignalError(
                CBaseException("", ErrorCode::ChannelParametersNotAccepted).GetDescription());
        return taken;
    });
}

void CChannel::TakeParameters(const CLocation& location, const std::wstring& protocolId, const std::wstring& text)
{
    const xml::Document document = ValidateChannelParameters(text, Validation::On);
    // Refuses a document meant for another channel. One without an id reads as empty and is
    // refused too, once this channel has an id.
    if (CXMLUtilities::GetNodeValue(document, CChannelProperties::IdQuery, Presence::Optional) != m_id)
        throw CBaseException("CChannel::ValidateChannelParameters", ErrorCode::InvalidXmlFormat, text);
    // Asked before the protocol check, so the callback also sees protocols that the channel does
    // not support; its consent does not save them.
    if (m_data.callback && !m_data.callback->AcceptChannelParameters(m_id, protocolId, text))
        throw CBaseException(location, ErrorCode::ChannelParametersNotAccepted, m_id);
    if (!IsProtocolSupported(protocolId))
        throw CBaseException(location, ErrorCode::ProtocolNotSupported, protocolId);
    // Last on purpose: a refused document has then changed nothing in the store. m_parameters
    // stays as it is, as only SetParameterXML replaces it.
    Properties().StoreFrom(document);
}
