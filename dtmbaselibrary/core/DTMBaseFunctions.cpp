/*
 * Serves the frame's calls about language, functions and their user interfaces. Each entry point
 * converts the COM arguments and passes them to the function manager or the status, after the
 * state check for its own DtmCall. Failures are logged, and the frame then sees S_OK with false or
 * an empty text.
 */
#include "dtmbaselibrary/core/DTMBase.h"

#include "dtmbaselibrary/core/DTMBaseImpl.h"
#include "dtmbaselibrary/foundation/Conversions.h"

HRESULT CDTMBase::_SetLanguage(long languageId, VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_SetLanguage", DtmCall::SetLanguage, result, [&] {
        const std::wstring language = CConversions::to_string(languageId);
        // Setting the current language again returns true without a callback or a signal to the
        // frame. The id is compared as decimal text, so 1033 matches L"1033".
        if (language != Status().GetLanguage()) {
            // The device goes first: if its callback throws, the implementation isn't given the
            // new language and no function change is signalled.
            Callback_SetLanguage(language);
            m_impl->SetLanguage(language);
            Notification().SignalFunctionChanged();
        }
        return true;
    });
}

HRESULT CDTMBase::_GetFunctions(BSTR operationPhase, BSTR* result)
{
    const CLocation name("CDTMBase::_GetFunctions");
    return EntryPoint(name, DtmCall::GetFunctions, result, [&] {
        // The function list depends on the operation phase and is filtered only if the frame's
        // schemas refuse it.
        return AdaptToFrame(name, GetFunctionManager().GetXML(com::ToString(operationPhase)),
                            &CXMLTagFilterBase::FilterFunctionsDocument);
    });
}

HRESULT CDTMBase::_InvokeFunctionRequest(BSTR invokeId, BSTR functionCall, VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_InvokeFunctionRequest", DtmCall::InvokeFunctionRequest, result, [&] {
        GetFunctionManager().ExecuteFunction(com::ToString(invokeId), com::ToString(functionCall));
        // Means that ExecuteFunction returned without throwing; a failure there gives the frame
        // false.
        return true;
    });
}

HRESULT CDTMBase::_PrivateDialogEnabled(VARIANT_BOOL enabled, VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_PrivateDialogEnabled", DtmCall::PrivateDialogEnabled, result, [&] {
        Status().CanOpenPrivateDialog(com::IsVariantTrue(enabled));
        return true;
    });
}

HRESULT CDTMBase::_SetSystemGuiLabel(BSTR label, VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_SetSystemGuiLabel", DtmCall::SetSystemGuiLabel, result, [&] {
        Status().SetSystemGuiLabel(com::ToString(label));
        return true;
    });
}

HRESULT CDTMBase::_GetActiveXGuid(BSTR functionCall, BSTR* result)
{
    // An exception from the lookup reaches the frame as an empty text with S_OK, so the HRESULT
    // doesn't tell whether a class id was found.
    return EntryPoint("CDTMBase::_GetActiveXGuid", DtmCall::ActiveXInformation, result,
                      [&] { return GetFunctionManager().FindActiveXClassId(com::ToString(functionCall)); });
}

HRESULT CDTMBase::_GetActiveXProgId(BSTR functionCall, BSTR* result)
{
    return EntryPoint("CDTMBase::_GetActiveXProgId", DtmCall::ActiveXInformation, result,
                      [&] { return GetFunctionManager().FindActiveXProgId(com::ToString(functionCall)); });
}
