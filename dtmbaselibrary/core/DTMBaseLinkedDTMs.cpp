#include "dtmbaselibrary/core/DTMBase.h"

#include "dtmbaselibrary/core/DTMBaseImpl.h"

HRESULT CDTMBase::_Refresh(BSTR protocolId, BSTR busCategory)
{
    return ReportingEntryPoint("CDTMBase::_Refresh", [&] {
        m_impl->GetLinkedDTMList().Refresh(Status().GetSystemTag(), com::ToString(protocolId),
                                           com::ToString(busCategory));
    });
}

HRESULT CDTMBase::_Clear()
{
    return ReportingEntryPoint("CDTMBase::_Clear", [&] { m_impl->GetLinkedDTMList().Clear(); });
}

HRESULT CDTMBase::_GetTag(long index, BSTR* result)
{
    return ReportingEntryPoint("CDTMBase::_GetTag", result,
                               [&] { return m_impl->GetLinkedDTMList().GetAt(index)->GetTag(); });
}

HRESULT CDTMBase::_GetName(long index, BSTR* result)
{
    return ReportingEntryPoint("CDTMBase::_GetName", result,
                               [&] { return m_impl->GetLinkedDTMList().GetAt(index)->GetName(); });
}

HRESULT CDTMBase::_GetBusInformation(long index, BSTR* result)
{
    return ReportingEntryPoint("CDTMBase::_GetBusInformation", result,
                               [&] { return m_impl->GetLinkedDTMList().GetAt(index)->GetBusInformation(); });
}

HRESULT CDTMBase::_SetBusInformation(long index, BSTR document)
{
    return ReportingEntryPoint("CDTMBase::_SetBusInformation", [&] {
        m_impl->GetLinkedDTMList().GetAt(index)->SetBusInformation(com::ToString(document));
    });
}

HRESULT CDTMBase::_GetCount(long* result)
{
    return ReportingEntryPoint("CDTMBase::_GetCount", result, [&] { return m_impl->GetLinkedDTMList().GetCount(); });
}
