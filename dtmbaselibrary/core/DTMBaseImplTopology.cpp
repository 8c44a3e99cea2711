#include "dtmbaselibrary/core/DTMBaseImpl.h"

#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

#include <algorithm>

using com::Bstr;

namespace {

std::vector<std::wstring> SystemTagsOf(const xml::Document& childNodes)
{
    std::vector<std::wstring> systemTags;
    for (const xml::Node& attribute : childNodes.SelectAll(L"//DtmSystemTag/@systemTag"))
        systemTags.push_back(attribute.Value());
    return systemTags;
}

[[noreturn]] void ThrowRefusal(const CLocation& location, const std::wstring& request, HRESULT result)
{
    throw CBaseException(location, ErrorCode::FrameCallFailed,
                         L"IFdtTopology::" + request + L" hr=" + CConversions::to_string(result));
}

} // namespace

com::Ptr<IDtm> CDTMBaseImpl::GetDTMForSystemTag(const std::wstring& systemTag)
{
    const CLocation location = "CDTMBaseImpl::GetDTMForSystemTag";
    Log(LogLevel::LibraryTrace, location);
    com::Ptr<IDtm> dtm;
    com::Guard([&] {
        VerifyCondition(FrameCall::Topology);
        const auto topology = QueryFrame<IFdtTopology>();
        if (!topology)
            return;
        com::Ptr<IDtm> answer;
        if (FAILED(topology->GetDTMForSystemTag(Bstr(systemTag), answer.GetAddressOf())) || !answer) {
            Log(LogLevel::Warning, location, L"SystemTag not found!");
        } else if (m_terminated) {
            // The frame released this DTM while it answered: the child goes straight back, through the topology
            // that this call still holds.
            VARIANT_BOOL ignored = VARIANT_FALSE;
            topology->ReleaseDTMForSystemTag(Bstr(systemTag), &ignored);
        } else {
            dtm = answer;
            m_lentDtms.push_back(systemTag);
            ++m_borrowedDtmCount;
        }
    });
    return dtm;
}

// A child that the frame lent goes back in any state, the release included: it was lent in a state that allowed it.
bool CDTMBaseImpl::ReleaseDTMForSystemTag(const std::wstring& systemTag)
{
    const CLocation location = "CDTMBaseImpl::ReleaseDTMForSystemTag";
    Log(LogLevel::LibraryTrace, location);
    bool released = false;
    com::Guard([&] {
        const auto lent = std::ranges::find(m_lentDtms, systemTag);
        if (lent == m_lentDtms.end())
            return;
        m_lentDtms.erase(lent);
        if (const auto topology = QueryFrame<IFdtTopology>()) {
            VARIANT_BOOL answer = VARIANT_FALSE;
            const HRESULT result = topology->ReleaseDTMForSystemTag(Bstr(systemTag), &answer);
            released = IsAccepted(result, answer);
        }
    });
    if (released)
        --m_borrowedDtmCount;
    else
        Log(LogLevel::Warning, location, L"ReleaseDTMForSystemTag failed!");
    return released;
}

void CDTMBaseImpl::GiveBackLentDtms()
{
    while (!m_lentDtms.empty())
        ReleaseDTMForSystemTag(m_lentDtms.back());
}

bool CDTMBaseImpl::IsProtocolRequired(const std::wstring& childSystemTag, const std::wstring& protocolId)
{
    const com::Ptr<IDtm> child = GetDTMForSystemTag(childSystemTag);
    if (!child)
        return false;
    bool required = false;
    Attempt("", [&] { required = RequiresProtocol(child.Get(), protocolId); });
    ReleaseDTMForSystemTag(childSystemTag);
    return required;
}

bool CDTMBaseImpl::RequiresProtocol(IDtm* child, const std::wstring& protocolId)
{
    const auto parameters = com::Query<IDtmParameter>(child);
    Bstr document;
    if (!parameters || FAILED(parameters->GetParameters(Bstr(L"FDT"), document.Put())))
        return false;

    CDeviceType deviceType(com::ToString(document), this);
    const xml::Document protocols = GetXMLLoader().LoadFromString(deviceType.ExtractRequiredProtocols(), Validation::On,
                                                                  GetFdtCommonNamespaceManager());
    Log(LogLevel::LibraryTrace, "CDTMBaseImpl::IsProtocolRequired", L"Required protocols of the child DTM",
        protocols.Xml());
    return std::ranges::any_of(protocols.SelectAll(L"//fdt:BusCategory/@busCategory"), [&](const xml::Node& category) {
        return CStringUtilities::Equals(category.Value(), protocolId, true);
    });
}

std::vector<std::wstring> CDTMBaseImpl::GetLinkedDTMs(const std::wstring& systemTag, const std::wstring& protocolId)
{
    const CLocation location = "CDTMBaseImpl::GetLinkedDTMs";
    std::vector<std::wstring> children;
    Attempt("", [&] {
        const auto topology = QueryFrame<IFdtTopology>();
        VerifyCondition(FrameCall::Topology);
        if (!topology)
            return Log(LogLevel::Warning, location, L"Container application does not suppoert IFdtTopology");

        Bstr answer;
        const HRESULT result = topology->GetChildNodes(Bstr(systemTag), Bstr(protocolId), answer.Put());
        if (FAILED(result)) {
            return Log(LogLevel::Warning, location, L"IFdtContainer::GetChildNodes failed!",
                       CConversions::to_string(result));
        }
        children = SystemTagsOf(
            GetXMLLoader().LoadFromString(com::ToString(answer), Validation::On, GetFdtCommonNamespaceManager()));
    });
    return children;
}

std::vector<std::wstring> CDTMBaseImpl::GetChildren(const std::wstring& channelName)
{
    const CLocation location = "CDTMBaseImpl::GetChildren";
    return RethrowErrors(location, [&] {
        const com::Ptr<IFdtTopology> topology = RequireTopology(location);
        Bstr answer;
        const HRESULT result = topology->GetChildNodes(Bstr(GetSystemTag()), GetChannelPath(channelName), answer.Put());
        if (FAILED(result))
            ThrowRefusal(location, L"GetChildren", result);
        return SystemTagsOf(GetXMLLoader().LoadFromString(com::ToString(answer), Validation::Off));
    });
}

void CDTMBaseImpl::DeleteChild(const std::wstring& channelName, const std::wstring& child)
{
    const CLocation location = "CDTMBaseImpl::DeleteChild";
    RethrowErrors(location, [&] {
        const com::Ptr<IFdtTopology> topology = RequireTopology(location);
        VARIANT_BOOL answer = VARIANT_FALSE;
        const HRESULT result = topology->DeleteChild(Bstr(child), GetChannelPath(channelName), &answer);
        if (FAILED(result) || answer == VARIANT_FALSE)
            ThrowRefusal(location, L"DeleteChild", result);
    });
}

std::wstring CDTMBaseImpl::CreateChild(const std::wstring& channelName, const std::wstring& child)
{
    const CLocation location = "CDTMBaseImpl::CreateChild";
    return RethrowErrors(location, [&] {
        const com::Ptr<IFdtTopology> topology = RequireTopology(location);
        Bstr answer;
        const HRESULT result = topology->CreateChild(Bstr(child), GetChannelPath(channelName), answer.Put());
        if (FAILED(result) || SysStringLen(answer) == 0)
            ThrowRefusal(location, L"CreateChild", result);
        return com::ToString(answer);
    });
}

com::Ptr<IFdtTopology> CDTMBaseImpl::RequireTopology(const CLocation& location) const
{
    VerifyCondition(FrameCall::Topology);
    com::Ptr<IFdtTopology> topology = QueryFrame<IFdtTopology>();
    if (!topology)
        throw CBaseException(location, ErrorCode::InterfaceNotSupported, L"IFdtTopology");
    return topology;
}

Bstr CDTMBaseImpl::GetChannelPath(const std::wstring& channelName) const
{
    Bstr path;
    com::Check(FindChannelByName(channelName)->GetChannelPath(path.Put()));
    return path;
}
