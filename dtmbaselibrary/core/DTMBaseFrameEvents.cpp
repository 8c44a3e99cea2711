/*
 * Receives the frame's events: a child's parameter change goes to the device callback, a lock or
 * unlock sets a flag in the persistence manager, and a parameter change is merely traced. No
 * particular DTM state is required.
 */
#include "dtmbaselibrary/core/DTMBase.h"

#include "dtmbaselibrary/persistence/PersistenceManager.h"

HRESULT CDTMBase::_OnChildParameterChanged(BSTR systemTag)
{
    // The outcome is ignored, so the frame gets S_OK even when the callback failed and was logged.
    EntryPoint("CDTMBase::_OnChildParameterChanged", AnyState,
               [&] { Callback_OnChildParameterChanged(com::ToString(systemTag)); });
    return S_OK;
}

HRESULT CDTMBase::_OnParameterChanged(BSTR /*systemTag*/, BSTR /*details*/)
{
    Trace("CDTMBase::_OnParameterChanged");
    return S_OK;
}

HRESULT CDTMBase::_OnLockDataSet(BSTR /*systemTag*/, BSTR /*details*/)
{
    EntryPoint("CDTMBase::_OnLockDataSet", AnyState, [&] { GetPersistenceManager().SetLockedElsewhere(true); });
    return S_OK;
}

HRESULT CDTMBase::_OnUnlockDataSet(BSTR /*systemTag*/, BSTR /*details*/, VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_OnUnlockDataSet", AnyState, result, [&] {
        GetPersistenceManager().SetLockedElsewhere(false);
        return false;
    });
}
