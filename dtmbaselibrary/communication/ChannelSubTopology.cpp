/*
 * Handles the calls that ask whether a child DTM may be added or removed, report that it was, and
 * have the children's addresses assigned. Each call first verifies that the DTM's state admits it,
 * and then leaves the decision or the work to the callback in m_data. For a single child, the
 * system tag is first turned into a proxy, which the callback gets together with this channel's
 * id.
 */
#include "dtmbaselibrary/communication/Channel.h"
#include "dtmbaselibrary/communication/DTMProxy.h"
#include "dtmbaselibrary/communication/DtmDeviceList.h"
#include "dtmbaselibrary/documents/DTMParameterDocument.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

#include <algorithm>

namespace {

// A category that doesn't say counts as required. One that is supported as well has two entries, in either order.
bool IsRequired(const xml::Node& category)
{
    const std::vector<xml::Node> entries = category.SelectAll(L"./fdt:CommunicationTypeEntry");
    // Entries "supported" and "required" together give true, "supported" alone gives false, and no
    // entries at all give true. An entry without a type counts as required too.
    return entries.empty() || std::ranges::any_of(entries, [](const xml::Node& entry) {
               const std::wstring type = entry.Attribute(L"communicationType").value_or(L"");
               return type.empty() || type == CommunicationTypeToString(CommunicationType::Required);
           });
}

} // namespace

// True when we serve a protocol that the child needs, as opposed to one that it offers its own children.
bool CChannel::ServesChild(CDTMProxy& child) const
{
    CDTMParameterDocument parameters;
    child.GetBusInformation(parameters);
    const std::vector<xml::Node> categories =
        parameters.GetDOMDocument().SelectAll(L"//fdt:DtmDeviceType/fdt:BusCategories/fdt:BusCategory");
    // One matching category is enough. A child that lists no categories is not served, since
    // any_of is false for an empty list.
    return std::ranges::any_of(categories, [&](const xml::Node& category) {
        return IsRequired(category) && IsProtocolSupported(category.Attribute(L"busCategory").value_or(L""));
    });
}

HRESULT CChannel::ValidateAddChild(BSTR childSystemTag, VARIANT_BOOL* result)
{
    const CLocation location = "CChannel::ValidateAddChild";
    return ReturnFlag(location, result, [&] {
        m_dtm.status.VerifyCondition(DtmCall::ValidateAddChild);
        CDTMProxy child(m_dtm.container, com::ToString(childSystemTag));
        // A protocol mismatch is raised as an error of its own, so it can be told from a refusal
        // by the callback, which comes back as false.
        if (!ServesChild(child))
            throw CBaseException(location, ErrorCode::ProtocolNotSupported);
        // Without a callback nobody can agree, so the answer is false.
        return m_data.callback && m_data.callback->ValidateChild(m_id, child, ChildChange::Add);
    });
}

HRESULT CChannel::ValidateRemoveChild(BSTR childSystemTag, VARIANT_BOOL* result)
{
    return ReturnFlag("CChannel::ValidateRemoveChild", result, [&] {
        m_dtm.status.VerifyCondition(DtmCall::ValidateRemoveChild);
        CDTMProxy child(m_dtm.container, com::ToString(childSystemTag));
        // The protocol plays no part here: a child may leave whether or not the channel serves it.
        // As for adding, no callback means false.
        return m_data.callback && m_data.callback->ValidateChild(m_id, child, ChildChange::Remove);
    });
}

HRESULT CChannel::OnAddChild(BSTR childSystemTag)
{
    return NotifyChildChanged("CChannel::OnAddChild", DtmCall::OnAddChild, childSystemTag, ChildChange::Add);
}

HRESULT CChannel::OnRemoveChild(BSTR childSystemTag)
{
    return NotifyChildChanged("CChannel::OnRemoveChild", DtmCall::OnRemoveChild, childSystemTag, ChildChange::Remove);
}

// The caller passes its own location and call, so that the state check and any error refer to the
// entry point that was used.
HRESULT CChannel::NotifyChildChanged(const CLocation& location, DtmCall call, BSTR childSystemTag, ChildChange change)
{
    Guarded(location, [&] {
        m_dtm.status.VerifyCondition(call);
        CDTMProxy child(m_dtm.container, com::ToString(childSystemTag));
        // A missing callback is passed over here, as the change is only reported, while
        // SetChildrenAddresses has to give an answer and throws.
        if (m_data.callback)
            m_data.callback->OnChildChanged(m_id, child, change);
    });
    return S_OK;
}

HRESULT CChannel::SetChildrenAddresses(BSTR deviceList, BSTR* result)
{
    const CLocation location = "CChannel::SetChildrenAdresses";
    return ReturnText(location, result, [&] {
        m_dtm.status.VerifyCondition(DtmCall::SetChildrenAddresses);
        if (!m_data.callback)
            throw CBaseException(location, ErrorCode::NotInitialized);
        CDtmDeviceList devices;
        devices.Parse(com::ToString(deviceList));
        // The answer is written from the same list object that the callback is given, so the list
        // must be parsed before this call and turned into XML after it.
        m_data.callback->AssignChildrenAddresses(m_id, devices);
        std::wstring answer = devices.GetXML();
        // Validated only now, because the text has its final content after the assignment.
        GetXMLLoader().Validate(location, answer);
        return answer;
    });
}
