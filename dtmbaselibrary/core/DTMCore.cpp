#include "dtmbaselibrary/core/DTMCore.h"

#include "platform/com/Server.h"
#include "platform/idl/Companion.h"
#include "platform/idl/TypeLibraries.h"

namespace {

template <class Interface, class... Bases>
using FdtDual = com::Dual<Interface, FdtLibrary, Bases...>;
template <class Interface>
using CompanionDual = com::Dual<Interface, CompanionLibrary>;

class CDTMCore final
    : public com::ComObject<com::OwnDual, FdtDual<IDtm, IDispatch>, FdtDual<IDtmActiveXInformation>,
                            CompanionDual<IDTMBaseServices>, FdtDual<IDtmInformation>, FdtDual<IDtmParameter>,
                            FdtDual<IFdtEvents>, IPersistStreamInit, CompanionDual<ILinkedDTMList>,
                            FdtDual<IDtmChannel>, FdtDual<IDtm2>, FdtDual<IDtmInformation2>> {
public:
    explicit CDTMCore(std::shared_ptr<CDTMBase> device) : m_device(std::move(device)) {}

    // IDtm
    STDMETHODIMP Environment(BSTR systemTag, IFdtContainer* container, VARIANT_BOOL* result) override
    {
        return Dtm()->_Environment(systemTag, container, result);
    }
    STDMETHODIMP InitNew(BSTR deviceType, VARIANT_BOOL* result) override { return Dtm()->_InitNew(deviceType, result); }
    STDMETHODIMP Config(BSTR userInfo, VARIANT_BOOL* result) override { return Dtm()->_Config(userInfo, result); }
    STDMETHODIMP SetCommunication(IFdtCommunication* communication, VARIANT_BOOL* result) override
    {
        return Dtm()->_SetCommunication(communication, result);
    }
    STDMETHODIMP PrepareToRelease(VARIANT_BOOL* result) override { return Dtm()->_PrepareToRelease(result); }
    STDMETHODIMP PrepareToReleaseCommunication(VARIANT_BOOL* result) override
    {
        return Dtm()->_PrepareToReleaseCommunication(result);
    }
    STDMETHODIMP ReleaseCommunication(VARIANT_BOOL* result) override { return Dtm()->_ReleaseCommunication(result); }
    STDMETHODIMP PrepareToDelete(VARIANT_BOOL* result) override { return Dtm()->_PrepareToDelete(result); }
    STDMETHODIMP SetLanguage(long languageId, VARIANT_BOOL* result) override
    {
        return Dtm()->_SetLanguage(languageId, result);
    }
    STDMETHODIMP GetFunctions(BSTR operationPhase, BSTR* result) override
    {
        return Dtm()->_GetFunctions(operationPhase, result);
    }
    STDMETHODIMP InvokeFunctionRequest(BSTR invokeId, BSTR functionCall, VARIANT_BOOL* result) override
    {
        return Dtm()->_InvokeFunctionRequest(invokeId, functionCall, result);
    }
    STDMETHODIMP PrivateDialogEnabled(VARIANT_BOOL enabled, VARIANT_BOOL* result) override
    {
        return Dtm()->_PrivateDialogEnabled(enabled, result);
    }

    // IDtmActiveXInformation
    STDMETHODIMP GetActiveXGuid(BSTR functionCall, BSTR* result) override
    {
        return Dtm()->_GetActiveXGuid(functionCall, result);
    }
    STDMETHODIMP GetActiveXProgId(BSTR functionCall, BSTR* result) override
    {
        return Dtm()->_GetActiveXProgId(functionCall, result);
    }

    // IDTMBaseServices
    STDMETHODIMP CloseRequest(BSTR invokeId) override { return Dtm()->_CloseRequest(invokeId); }
    STDMETHODIMP GetText(BSTR key, BSTR* result) override { return Dtm()->_GetText(key, result); }
    STDMETHODIMP LockDataSet(VARIANT_BOOL* result) override { return Dtm()->_LockDataSet(result); }
    STDMETHODIMP UnlockDataSet(VARIANT_BOOL* result) override { return Dtm()->_UnlockDataSet(result); }
    STDMETHODIMP GetVersionInfo(BSTR* result) override { return Dtm()->_GetVersionInfo(result); }
    STDMETHODIMP GetDTMInfo(BSTR* result) override { return Dtm()->_GetDTMInfo(result); }
    STDMETHODIMP GetItem(BSTR name, VARIANT* result) override { return Dtm()->_GetItem(name, result); }
    STDMETHODIMP SetItem(BSTR name, VARIANT value, VARIANT_BOOL* result) override
    {
        return Dtm()->_SetItem(name, value, result);
    }
    STDMETHODIMP RegisterActiveXControl(BSTR controlName, BSTR invokeId, IDtmActiveXControl* control, VARIANT_BOOL lock,
                                        VARIANT_BOOL* result) override
    {
        return Dtm()->_RegisterActiveXControl(controlName, invokeId, control, lock, result);
    }
    STDMETHODIMP UnregisterActiveXControl(BSTR invokeId, VARIANT_BOOL unlock, VARIANT_BOOL* result) override
    {
        return Dtm()->_UnregisterActiveXControl(invokeId, unlock, result);
    }

    // IDtmInformation
    STDMETHODIMP GetInformation(BSTR* result) override { return Dtm()->_GetInformation(result); }

    // IDtmParameter
    STDMETHODIMP GetParameters(BSTR path, BSTR* result) override { return Dtm()->_GetParameters(path, result); }
    STDMETHODIMP SetParameters(BSTR path, BSTR document, VARIANT_BOOL* result) override
    {
        return Dtm()->_SetParameters(path, document, result);
    }

    // IFdtEvents
    STDMETHODIMP OnChildParameterChanged(BSTR systemTag) override { return Dtm()->_OnChildParameterChanged(systemTag); }
    STDMETHODIMP OnParameterChanged(BSTR systemTag, BSTR details) override
    {
        return Dtm()->_OnParameterChanged(systemTag, details);
    }
    STDMETHODIMP OnLockDataSet(BSTR systemTag, BSTR details) override
    {
        return Dtm()->_OnLockDataSet(systemTag, details);
    }
    STDMETHODIMP OnUnlockDataSet(BSTR systemTag, BSTR details, VARIANT_BOOL* result) override
    {
        return Dtm()->_OnUnlockDataSet(systemTag, details, result);
    }

    // IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID* result) override { return Dtm()->_GetClassID(result); }
    STDMETHODIMP IsDirty() override { return Dtm()->_IsDirty(); }
    STDMETHODIMP Load(IStream* stream) override { return Dtm()->_Load(stream); }
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override { return Dtm()->_Save(stream, clearDirty); }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* result) override { return Dtm()->_GetSizeMax(result); }
    STDMETHODIMP InitNew() override { return Dtm()->_InitNew(); }

    // ILinkedDTMList
    STDMETHODIMP Refresh(BSTR protocolId, BSTR busCategory) override
    {
        return Dtm()->_Refresh(protocolId, busCategory);
    }
    STDMETHODIMP Clear() override { return Dtm()->_Clear(); }
    STDMETHODIMP GetTag(long index, BSTR* result) override { return Dtm()->_GetTag(index, result); }
    STDMETHODIMP GetName(long index, BSTR* result) override { return Dtm()->_GetName(index, result); }
    STDMETHODIMP GetBusInformation(long index, BSTR* result) override
    {
        return Dtm()->_GetBusInformation(index, result);
    }
    STDMETHODIMP SetBusInformation(long index, BSTR document) override
    {
        return Dtm()->_SetBusInformation(index, document);
    }
    STDMETHODIMP GetCount(long* result) override { return Dtm()->_GetCount(result); }

    // IDtmChannel
    STDMETHODIMP GetChannels(IChannelDictionaryLookup** result) override { return Dtm()->_GetChannels(result); }

    // IDtm2
    STDMETHODIMP Environment2(BSTR systemTag, IFdtContainer* container, BSTR fdtVersion, VARIANT_BOOL* result) override
    {
        return Dtm()->_Environment2(systemTag, container, fdtVersion, result);
    }
    STDMETHODIMP SetSystemGuiLabel(BSTR label, VARIANT_BOOL* result) override
    {
        return Dtm()->_SetSystemGuiLabel(label, result);
    }

    // IDtmInformation2
    STDMETHODIMP GetDeviceIdentificationInformation(BSTR deviceType, BSTR protocolId, BSTR* result) override
    {
        return Dtm()->_GetDeviceIdentificationInformation(deviceType, protocolId, result);
    }

private:
    void FinalConstruct() override
    {
        if (!m_device->Initialize(com::ModuleHandle(), HoldSelf()))
            com::Throw(E_FAIL);
    }

    void FinalRelease() override { m_device->Terminate(); }

    void OnLetGo() override { m_device->OnLetGo(); }

    // A copy, because the frame may let go of this object from within the call.
    std::shared_ptr<CDTMBase> Dtm() const { return m_device; }

    const std::shared_ptr<CDTMBase> m_device;
};

} // namespace

com::Ptr<IUnknown> CreateDTMCore(IUnknown* outer, std::shared_ptr<CDTMBase> device)
{
    return com::MakeAggregatable<CDTMCore>(outer, std::move(device));
}
