#pragma once

#include "dtmbaselibrary/communication/IChannelAdministration.h"
#include "dtmbaselibrary/contracts/IContainerServices.h"
#include "dtmbaselibrary/contracts/IDTMBaseCallback.h"
#include "dtmbaselibrary/contracts/IDTMNotification.h"
#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/contracts/IFdtInterfaceAccess.h"
#include "dtmbaselibrary/core/MessageDecoupler.h"
#include "dtmbaselibrary/foundation/ErrorCode.h"
#include "dtmbaselibrary/foundation/Logger.h"
#include "platform/com/ComObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class CDTMBaseImpl;
class CFunctionManager;
class CPersistenceManager;
class CXMLTagFilterBase;

// One DTM. A device derives from it and overrides the callbacks; CDTMCore forwards each COM method to the entry point
// of the same name.
//
// It is always owned by a shared_ptr. A thread that may outlive the frame's use of the DTM holds shared_from_this(),
// and the destructor may then run on that thread.
class CDTMBase : public IDTMBaseCallback,
                 public IChannelAdministration,
                 public IDecoupledMessages,
                 public std::enable_shared_from_this<CDTMBase> {
public:
    CDTMBase();
    CDTMBase(const CDTMBase&) = delete;
    CDTMBase& operator=(const CDTMBase&) = delete;
    ~CDTMBase() override;

    // Keeps the DTM's own COM object alive until the release that PrepareToRelease starts has ended, or until the frame
    // lets go of it in a state in which it can't ask for that release.
    bool Initialize(HMODULE module, com::SelfReference self);
    // Afterwards every entry point refuses.
    void Terminate();
    // For the COM object, once nobody but the DTM holds it.
    void OnLetGo();

    // For any thread, from construction to destruction. After Terminate they no longer reach the frame.
    IDTMStatus& Status() const;
    IDTMNotification& Notification() const;
    IContainerServices& ContainerServices() const;
    IFdtInterfaceAccess& InterfaceAccess() const;

    // For the frame's thread.
    CPersistenceManager& GetPersistenceManager() const;
    CFunctionManager& GetFunctionManager() const;
    CDeviceType& GetDeviceType() const;
    com::Ptr<IFdtChannel> CreateChannel(const ChannelData& data) override;
    void AddChannel(const std::wstring& key, IFdtChannel& channel) override;
    com::Ptr<IChannelDictionaryLookup> GetChannelDictionary() override;
    void ClearChannels() override;

    // IDtm and IDtm2: the life of the DTM.
    HRESULT _Environment(BSTR systemTag, IFdtContainer* container, VARIANT_BOOL* result);
    HRESULT _Environment2(BSTR systemTag, IFdtContainer* container, BSTR fdtVersion, VARIANT_BOOL* result);
    HRESULT _InitNew(BSTR deviceType, VARIANT_BOOL* result);
    HRESULT _Config(BSTR userInfo, VARIANT_BOOL* result);
    HRESULT _SetCommunication(IFdtCommunication* communication, VARIANT_BOOL* result);
    HRESULT _PrepareToReleaseCommunication(VARIANT_BOOL* result);
    HRESULT _ReleaseCommunication(VARIANT_BOOL* result);
    HRESULT _PrepareToDelete(VARIANT_BOOL* result);
    HRESULT _PrepareToRelease(VARIANT_BOOL* result);

    // IDtm, IDtm2 and IDtmActiveXInformation: functions and what they show.
    HRESULT _SetLanguage(long languageId, VARIANT_BOOL* result);
    HRESULT _GetFunctions(BSTR operationPhase, BSTR* result);
    HRESULT _InvokeFunctionRequest(BSTR invokeId, BSTR functionCall, VARIANT_BOOL* result);
    HRESULT _PrivateDialogEnabled(VARIANT_BOOL enabled, VARIANT_BOOL* result);
    HRESULT _SetSystemGuiLabel(BSTR label, VARIANT_BOOL* result);
    HRESULT _GetActiveXGuid(BSTR functionCall, BSTR* result);
    HRESULT _GetActiveXProgId(BSTR functionCall, BSTR* result);

    // IDtmInformation, IDtmInformation2, IDtmParameter and IDtmChannel
    HRESULT _GetInformation(BSTR* result);
    HRESULT _GetDeviceIdentificationInformation(BSTR deviceType, BSTR protocolId, BSTR* result);
    HRESULT _GetParameters(BSTR path, BSTR* result);
    HRESULT _SetParameters(BSTR path, BSTR document, VARIANT_BOOL* result);
    HRESULT _GetChannels(IChannelDictionaryLookup** result);

    // IPersistStreamInit
    HRESULT _GetClassID(CLSID* result);
    HRESULT _IsDirty();
    HRESULT _Load(IStream* stream);
    HRESULT _Save(IStream* stream, BOOL clearDirty);
    HRESULT _GetSizeMax(ULARGE_INTEGER* result);
    HRESULT _InitNew();

    // IFdtEvents
    HRESULT _OnChildParameterChanged(BSTR systemTag);
    HRESULT _OnParameterChanged(BSTR systemTag, BSTR details);
    HRESULT _OnLockDataSet(BSTR systemTag, BSTR details);
    HRESULT _OnUnlockDataSet(BSTR systemTag, BSTR details, VARIANT_BOOL* result);

    // IDTMBaseServices
    HRESULT _CloseRequest(BSTR invokeId);
    HRESULT _GetText(BSTR key, BSTR* result);
    HRESULT _LockDataSet(VARIANT_BOOL* result);
    HRESULT _UnlockDataSet(VARIANT_BOOL* result);
    HRESULT _GetVersionInfo(BSTR* result);
    HRESULT _GetDTMInfo(BSTR* result);
    HRESULT _GetItem(BSTR name, VARIANT* result);
    HRESULT _SetItem(BSTR name, const VARIANT& value, VARIANT_BOOL* result);
    HRESULT _RegisterActiveXControl(BSTR controlName, BSTR invokeId, IDtmActiveXControl* control, VARIANT_BOOL lock,
                                    VARIANT_BOOL* result);
    HRESULT _UnregisterActiveXControl(BSTR invokeId, VARIANT_BOOL unlock, VARIANT_BOOL* result);

    // ILinkedDTMList
    HRESULT _Refresh(BSTR protocolId, BSTR busCategory);
    HRESULT _Clear();
    HRESULT _GetTag(long index, BSTR* result);
    HRESULT _GetName(long index, BSTR* result);
    HRESULT _GetBusInformation(long index, BSTR* result);
    HRESULT _SetBusInformation(long index, BSTR document);
    HRESULT _GetCount(long* result);

protected:
    // A record with the DTM's tag as its source.
    void Log(LogLevel level, const CLocation& location, std::wstring_view message = {},
             std::wstring_view details = {}) const noexcept;

    virtual void SetFdtVersion(FdtVersion version);
    virtual void ApplySchemaPath();

    // For a tag from elsewhere than the frame's parameter document: false when that document could not carry it back.
    // It fills the DTM's own parameter document to find out.
    bool CanGiveBackTag(const std::wstring& tag) noexcept;

private:
    class ActiveCall;
    using Condition = std::optional<DtmCall>;
    using Work = std::function<void()>;
    using TextWork = std::function<std::wstring()>;
    // Left out of deduction: the result pointer names the type, and the work converts to it.
    template <class Result>
    using ResultWork = std::type_identity_t<std::function<Result()>>;
    using TagFilter = std::wstring (CXMLTagFilterBase::*)(const std::wstring&) const;

    static constexpr Condition AnyState = std::nullopt;

    // A whole entry point: trace, check and clear the result, check the state, work. A failure is logged, and the
    // caller gets S_OK with false or an empty text.
    HRESULT EntryPoint(const CLocation& name, Condition condition, VARIANT_BOOL* result,
                       const std::function<bool()>& work);
    HRESULT EntryPoint(const CLocation& name, Condition condition, BSTR* result, const TextWork& work);
    // The same for a result of plain data, which receives what the work returns. After a failure the caller gets the
    // cleared result and `failed`.
    template <class Result>
    HRESULT EntryPoint(const CLocation& name, Condition condition, Result* result, HRESULT failed,
                       const ResultWork<Result>& work, std::wstring_view traceMessage = {});
    // The same without a result. True when the work ended normally.
    bool EntryPoint(const CLocation& name, Condition condition, const Work& work);
    // The same for the methods whose failure is also a COM error.
    HRESULT ReportingEntryPoint(const CLocation& name, const Work& work);
    HRESULT ReportingEntryPoint(const CLocation& name, BSTR* result, const TextWork& work);
    template <class Result>
    HRESULT ReportingEntryPoint(const CLocation& name, Result* result, const ResultWork<Result>& work);

    // What all entry points run their work through. The first logs a failure, the others also make it a COM error.
    bool RunLogged(const CLocation& name, Condition condition, const Work& work);
    HRESULT RunReported(const CLocation& name, const Work& work);
    HRESULT RunReported(const CLocation& name, BSTR* result, const TextWork& work, std::wstring_view fallback = {});

    void Trace(const CLocation& name, std::wstring_view message = {}, std::wstring_view details = {}) const noexcept;
    bool LogFailure(const CLocation& location, const Work& work) const noexcept;
    void SignalError(const CLocation& location, ErrorCode code) const;
    void RequireIdle(const CLocation& location) const;
    void DropCommunication();

    void TakeBackFromRelease(const CLocation& name, const Work& step);
    void OnDecoupledMessage(UINT message, const std::wstring& text) override;
    void OnDecouplerDestroyed() override;
    void AsynchronousReleaseDTM();
    void FinishPendingRelease();
    bool IsForsaken() const;
    void EndForsakenCommunication();

    void EnterEnvironment(BSTR systemTag, IFdtContainer* container);
    FdtVersion ChooseFdtVersion(const CLocation& location, const std::wstring& versionDocument) const;
    std::wstring AdaptToFrame(const CLocation& name, std::wstring text, TagFilter filter) const;
    std::wstring BuildInformationXML();
    bool TakeParameters(const CLocation& name, const std::wstring& text);

    com::ModuleLock m_moduleLock;
    CMessageDecoupler m_decoupler;
    const std::shared_ptr<CDTMBaseImpl> m_impl;
    com::SelfReference m_self;
    bool m_initialized = false;
    // The frame may release the DTM from within a call that an entry point makes. The release then waits for it.
    unsigned m_activeCalls = 0;
    bool m_releasePending = false; // due once no call is active
    bool m_releaseBegun = false;   // the frame is being told, or has been told, that it may release the DTM
    bool m_letGo = false;          // by the frame, which holds no reference any more
};

template <class Result>
HRESULT CDTMBase::EntryPoint(const CLocation& name, Condition condition, Result* result, HRESULT failed,
                             const ResultWork<Result>& work, std::wstring_view traceMessage)
{
    Trace(name, traceMessage);
    if (!result)
        return E_POINTER;
    *result = {};
    return RunLogged(name, condition, [&] { *result = work(); }) ? S_OK : failed;
}

template <class Result>
HRESULT CDTMBase::ReportingEntryPoint(const CLocation& name, Result* result, const ResultWork<Result>& work)
{
    Trace(name);
    if (!result)
        return E_POINTER;
    *result = {};
    return RunReported(name, [&] { *result = work(); });
}
