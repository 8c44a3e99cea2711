#include "dtmbaselibrary/core/DTMBase.h"

#include "dtmbaselibrary/core/DTMBaseImpl.h"
#include "dtmbaselibrary/foundation/BaseException.h"
#include "dtmbaselibrary/foundation/LanguageSupport.h"

HRESULT CDTMBase::_CloseRequest(BSTR invokeId)
{
    EntryPoint("CDTMBase::_CloseRequest", AnyState,
               [&] { m_impl->GetUIManager().CloseActiveXRequest(com::ToString(invokeId)); });
    return S_OK;
}

HRESULT CDTMBase::_GetText(BSTR key, BSTR* result)
{
    return RunReported("CDTMBase::_GetText", result, [&] { return GetLanguageSupport().GetText(com::ToString(key)); });
}

HRESULT CDTMBase::_LockDataSet(VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_LockDataSet", AnyState, result,
                      [&] { return GetPersistenceManager().LockDataSet(); });
}

HRESULT CDTMBase::_UnlockDataSet(VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_UnlockDataSet", AnyState, result,
                      [&] { return GetPersistenceManager().UnlockDataSet(); });
}

HRESULT CDTMBase::_GetVersionInfo(BSTR* result)
{
    return ReportingEntryPoint("CDTMBase::_GetVersionInfo", result, [&] { return Callback_GetVersionInfo(); });
}

HRESULT CDTMBase::_GetDTMInfo(BSTR* result)
{
    const CLocation name("CDTMBase::_GetDTMInfo");
    Trace(name);
    return RunReported(
        name, result, [&] { return m_impl->GetDTMInfo(); }, L"<DTMInfo/>");
}

HRESULT CDTMBase::_GetItem(BSTR name, VARIANT* result)
{
    if (!result)
        return E_POINTER;
    return RunReported("CDTMBase::_GetItem", [&] { *result = Callback_GetItem(com::ToString(name)).Detach(); });
}

// Once the release has begun the data set is not saved again, so an edit would be answered and then lost.
HRESULT CDTMBase::_SetItem(BSTR name, const VARIANT& value, VARIANT_BOOL* result)
{
    if (!result)
        return E_POINTER;
    *result = VARIANT_FALSE;
    const CLocation location("CDTMBase::_SetItem");
    return RunReported(location, [&] {
        if (Status().GetState() == DtmState::Zombie)
            throw CBaseException(location, ErrorCode::RejectedByStateMachine,
                                 L"IDTMBaseServices::SetItem [State:" + StateToString(DtmState::Zombie) + L"]");
        *result = com::ToVariantBool(Callback_SetItem(com::ToString(name), value));
    });
}

HRESULT CDTMBase::_RegisterActiveXControl(BSTR controlName, BSTR invokeId, IDtmActiveXControl* control,
                                          VARIANT_BOOL lock, VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_RegisterActiveXControl", AnyState, result, [&] {
        return m_impl->GetUIManager().RegisterControl(com::ToString(controlName), com::ToString(invokeId), control) &&
               (!com::IsVariantTrue(lock) || GetPersistenceManager().LockDataSet());
    });
}

HRESULT CDTMBase::_UnregisterActiveXControl(BSTR invokeId, VARIANT_BOOL unlock, VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_UnregisterActiveXControl", AnyState, result, [&] {
        m_impl->GetUIManager().UnregisterControl(com::ToString(invokeId));
        return !com::IsVariantTrue(unlock) || GetPersistenceManager().UnlockDataSet();
    });
}
