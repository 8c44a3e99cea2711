#include "dtmbaselibrary/core/DTMBase.h"

#include "dtmbaselibrary/persistence/PersistenceManager.h"

namespace {

HRESULT SuccessOrFailure(bool succeeded)
{
    return succeeded ? S_OK : E_FAIL;
}

} // namespace

HRESULT CDTMBase::_GetClassID(CLSID* result)
{
    return EntryPoint("CDTMBase::_GetClassID", AnyState, result, E_FAIL, [&] { return Callback_GetClassID(); });
}

HRESULT CDTMBase::_IsDirty()
{
    bool modified = false;
    EntryPoint("CDTMBase::_IsDirty", AnyState, [&] { modified = GetPersistenceManager().IsModified(); });
    return modified ? S_OK : S_FALSE;
}

HRESULT CDTMBase::_Load(IStream* stream)
{
    const CLocation name("CDTMBase::_Load");
    return SuccessOrFailure(EntryPoint(name, DtmCall::PersistLoad, [&] {
        TakeBackFromRelease(name, [&] {
            GetPersistenceManager().Load(stream);
            Status().SetState(DtmState::ExistingCreated);
        });
    }));
}

HRESULT CDTMBase::_Save(IStream* stream, BOOL clearDirty)
{
    return SuccessOrFailure(EntryPoint("CDTMBase::_Save", DtmCall::PersistSave,
                                       [&] { GetPersistenceManager().Save(stream, clearDirty != FALSE); }));
}

HRESULT CDTMBase::_GetSizeMax(ULARGE_INTEGER* result)
{
    return EntryPoint("CDTMBase::_GetSizeMax", AnyState, result, E_FAIL,
                      [&] { return ULARGE_INTEGER{.QuadPart = GetPersistenceManager().CalculatePersistSize()}; });
}

HRESULT CDTMBase::_InitNew()
{
    const CLocation name("CDTMBase::_InitNew (IPersistInit)");
    return SuccessOrFailure(EntryPoint(name, DtmCall::PersistInitNew, [&] {
        TakeBackFromRelease(name, [&] { Status().SetState(DtmState::NewCreated); });
    }));
}
