#pragma once

#include "dtmbaselibrary/communication/LinkedDTMList.h"
#include "dtmbaselibrary/core/DTMStateMachine.h"
#include "dtmbaselibrary/core/FunctionManager.h"
#include "dtmbaselibrary/core/MessageDecoupler.h"
#include "dtmbaselibrary/core/OnlineStateObserver.h"
#include "dtmbaselibrary/core/UIManager.h"
#include "dtmbaselibrary/documents/DTMParameterDocument.h"
#include "dtmbaselibrary/documents/DeviceType.h"
#include "dtmbaselibrary/documents/FdtVersionExtender.h"
#include "dtmbaselibrary/documents/UserInfo.h"
#include "dtmbaselibrary/foundation/Guarded.h"
#include "dtmbaselibrary/persistence/PersistenceManager.h"

// The parts of one DTM and its connection to the frame. Create it with std::make_shared.
//
// Any thread may use the four interfaces; everything else is for the frame's thread. A thread may outlive the DTM with
// a share in this object: after Terminate it refuses every DTM call and reaches neither the frame nor the device.
class CDTMBaseImpl final : public IDTMNotification,
                           public IContainerServices,
                           public IFdtInterfaceAccess,
                           public IDTMStatus,
                           public std::enable_shared_from_this<CDTMBaseImpl> {
public:
    CDTMBaseImpl();
    ~CDTMBaseImpl() override;

    // The device and the decoupler must live until Terminate, which is due also when this throws.
    // A missing companion library is looked for beside the module.
    void Initialize(IDTMBaseCallback& device, HMODULE module, CMessageDecoupler& decoupler);
    // Dispatches messages. Only the first call does anything.
    void Terminate();

    // For a new data set: has the device build itself, and keeps the device type.
    void InitializeDevice(CDeviceType& deviceType);
    void SetDeviceType(const CDeviceType& deviceType);
    void SetFdtVersion(FdtVersion version);
    void SetUserInfo(const std::wstring& document);
    void SetSystemTag(const std::wstring& systemTag) { m_systemTag.Set(systemTag); }
    void SetLanguage(const std::wstring& language) { m_language.Set(language); }
    void SetContainer(IFdtContainer* container);
    void SetCommunication(IFdtCommunication* communication) { m_communication.Reset(communication); }
    std::wstring GetXMLSchemaPath() const { return m_schemaPath; }
    // The full status document. Throws NotInitialized while there is no device type.
    std::wstring GetDTMInfo() const;

    com::Ptr<IChannelDictionaryLookup> GetChannelDictionary() const { return m_channels; }
    void AddChannel(const std::wstring& key, IUnknown* channel);
    void ClearChannels();
    com::Ptr<IFdtChannel> FindChannelByName(const std::wstring& key) const;

    CPersistenceManager& GetPersistenceManager() { return m_persistenceManager; }
    CDeviceType& GetDeviceType() { return m_deviceType; }
    CDTMParameterDocument& GetParameterDocument() { return m_parameterDocument; }
    CFunctionManager& GetFunctionManager() { return m_functionManager; }
    CUIManager& GetUIManager() { return m_uiManager; }
    const CUserInfo& GetUserInfo() const { return m_userInfo; }
    CLinkedDTMList& GetLinkedDTMList() { return m_linkedDtms; }
    // Never null.
    std::shared_ptr<CFdtVersionExtenderBase> GetVersionExtender() const { return m_versionExtender.Get(); }

    // IDTMStatus
    using IDTMStatus::SetState;
    DtmState GetState() const override { return m_stateMachine.GetState(); }
    void SetState(DtmState state, Transition transition, const std::wstring& argument) override;
    void VerifyCondition(DtmCall call) const override;
    bool IsCallAllowed(DtmCall call) const { return m_stateMachine.IsCallAllowed(call); }
    void VerifyCondition(FrameCall call) const override;
    DataSetState GetDataSetState() const override { return m_dataSetState; }
    void SetDataSetState(DataSetState state) override;
    bool IsModifiedInDevice() const override { return m_modifiedInDevice; }
    void SetIsModifiedInDevice(bool modified) override;
    void SetIsCommunicating(bool communicating) override;
    bool IsBusy() const override { return m_busy; }
    void SetBusy(bool busy) override { m_busy = busy; }
    bool IsPrivateDialogEnabled() const override { return m_privateDialogEnabled; }
    void CanOpenPrivateDialog(bool enabled) override;
    std::wstring GetTag() const override;
    std::wstring GetSystemTag() const override { return m_systemTag.Get(); }
    std::wstring GetSystemGuiLabel() const override { return m_systemGuiLabel.Get(); }
    void SetSystemGuiLabel(const std::wstring& label) override { m_systemGuiLabel.Set(label); }
    std::wstring GetVersionInfo() const override;
    FdtVersion GetFdtVersion() const override;
    std::wstring GetLanguage() const override { return m_language.Get(); }

    // IDTMNotification
    void SignalParameterChanged() override;
    bool SignalSaveRequest() override;
    void SignalFunctionChanged() override;
    void SignalFunctionFinished(const std::wstring& invokeId, bool success) override;
    void SingalApplicationClosed(const std::wstring& invokeId) override;
    void SignalPreparedToRelease() override;
    void SignalScanResponse(const std::wstring& invokeId, const std::wstring& response) override;
    void SignalError(const std::wstring& message) override;
    void SignalOnlineStateChanged(bool online) override;
    // Once the DTM has answered the releases that it owes itself, a device's late answer reaches nobody.
    void SignalPreparedToReleaseCommunication() override;
    void SignalProgress(const std::wstring& title, long percent, bool show) override;
    void SignalUploadFinished(const std::wstring& invokeId, bool success) override;
    void SignalDownloadFinished(const std::wstring& invokeId, bool success) override;
    void SignalPrint(long functionId, bool checkPrintable) override;
    bool SignalAuditTrailTransaction(bool start) override;
    void SignalAuditTrailEvent(const std::wstring& document) override;
    void SignalExplorerViewA(const std::wstring& first, const std::wstring& second) override;
    void SignalExplorerViewB(const std::wstring& first, const std::wstring& second) override;
    void SignalExplorerViewC(const std::wstring& first, const std::wstring& second) override;

    // Each release of the communication that the device begins is owed one signal, which it gives when it has
    // finished, or which the DTM gives as it ends the communication itself. The owed one comes before the device is
    // asked, since its thread may finish at once.
    ReleaseAnswer BeginCommunicationRelease(const std::function<ReleaseAnswer()>& begin);
    void SignalOwedReleases();

    // IContainerServices
    com::Ptr<IFdtContainer> GetContainerGIT() override { return m_container.Get(); }
    bool OpenActiveXRequest(const std::wstring& functionCall) override;
    bool CloseActiveXRequest(const std::wstring& invokeId, Delivery delivery) override;
    std::wstring UserDialog(const std::wstring& document) override;
    bool LockDataSet() override;
    bool UnlockDataSet() override;
    com::Ptr<IDtm> GetDTMForSystemTag(const std::wstring& systemTag) override;
    bool ReleaseDTMForSystemTag(const std::wstring& systemTag) override;
    bool IsProtocolRequired(const std::wstring& childSystemTag, const std::wstring& protocolId) override;
    std::vector<std::wstring> GetLinkedDTMs(const std::wstring& systemTag, const std::wstring& protocolId) override;
    std::vector<std::wstring> GetChildren(const std::wstring& channelName) override;
    void DeleteChild(const std::wstring& channelName, const std::wstring& child) override;
    std::wstring CreateChild(const std::wstring& channelName, const std::wstring& child) override;

    // IFdtInterfaceAccess
    com::Ptr<IFdtCommunication> GetCommunication() override { return m_communication.Get(); }
    com::Ptr<IFdtContainer> GetContainer() override { return m_container.Get(); }
    com::Ptr<IDtmEvents> GetDtmEvents() override { return QueryFrame<IDtmEvents>(); }
    com::Ptr<IDtmEvents2> GetDtmEvents2() override { return QueryFrame<IDtmEvents2>(); }
    com::Ptr<IScanResponseEvents> GetScanResponseEvents() override { return QueryFrame<IScanResponseEvents>(); }
    com::Ptr<IDtmAuditTrailEvents> GetDtmAuditTrailEvents() override { return QueryFrame<IDtmAuditTrailEvents>(); }

private:
    using ContainerRequest = decltype(&IFdtContainer::LockDataSet);
    using ExplorerViewEvent = decltype(&IExplorerViewEvents::OnExplorerViewA);

    // Null when there is no frame or it lacks the interface; any other failure throws.
    template <class Interface>
    com::Ptr<Interface> QueryFrame() const
    {
        com::Ptr<Interface> result;
        if (const com::Ptr<IFdtContainer> container = m_container.Get()) {
            if (const HRESULT answer = container.As(&result); answer != E_NOINTERFACE)
                com::Check(answer);
        }
        return result;
    }

    // The log form of the catch sequence, with the DTM's tag as the source.
    template <class Work>
    void Attempt(const CLocation& location, Work&& work) const noexcept
    {
        LogErrors([this] { return GetTag(); }, location, work);
    }

    static bool IsAccepted(HRESULT result, VARIANT_BOOL answer)
    {
        return SUCCEEDED(result) && com::IsVariantTrue(answer);
    }

    void Log(LogLevel level, const CLocation& location, std::wstring_view message = {},
             std::wstring_view details = {}) const;
    void ReleaseDevice();
    void LeaveProcess();
    void DiscardFunctionsAndChannels();
    void CreateChannelDictionary(HMODULE module);
    void SelfRegistration(HMODULE module) const;

    // True when the flag had the other value.
    bool ChangeFlag(std::atomic<bool>& flag, bool value, const wchar_t* attribute);
    [[noreturn]] void Reject(const CLocation& location, const std::wstring& condition) const;

    void Signal(const CLocation& location, std::wstring_view event, const std::function<HRESULT(IDtmEvents&)>& call);
    void LogFailedEvent(const CLocation& location, std::wstring_view event, HRESULT result) const;
    void OweOneReleaseLess(); // with the release lock held
    void TellPreparedToReleaseCommunication(const CLocation& location);
    void SignalExplorerView(ExplorerViewEvent event, const std::wstring& first, const std::wstring& second);
    void SignalOtherScanResponse(const std::wstring& invokeId, const std::wstring& response);
    void MarkTransferred();

    // A request that takes something from the frame names the request that gives it back.
    bool AskContainer(const CLocation& location, FrameCall condition, ContainerRequest request,
                      std::wstring_view successMessage, std::wstring_view failureMessage,
                      ContainerRequest giveBack = nullptr);
    bool PostCloseRequest(const std::wstring& invokeId) const;
    bool RequiresProtocol(IDtm* child, const std::wstring& protocolId);
    // For the end: whoever still holds a lent DTM can no longer reach the frame.
    void GiveBackLentDtms();
    com::Ptr<IFdtTopology> RequireTopology(const CLocation& location) const;
    com::Bstr GetChannelPath(const std::wstring& channelName) const;

    // Of all DTMs in the module.
    static inline std::atomic<unsigned> m_instanceCount = 0;
    static inline std::atomic<int> m_borrowedDtmCount = 0;

    // Held while the device or the decoupler is in use, so that Terminate waits for that.
    mutable std::recursive_mutex m_ownerMutex;
    IDTMBaseCallback* m_device = nullptr;
    CMessageDecoupler* m_decoupler = nullptr;
    std::wstring m_lastTag;

    // Held from a change until its notification is queued, so that the last notification tells the current value.
    std::mutex m_changeMutex;
    std::atomic<bool> m_terminated = false;
    // Guards the two: no lock is held while the frame is told.
    std::mutex m_releaseSignalMutex;
    unsigned m_owedReleaseSignals = 0;
    bool m_owedReleasesSignalled = false;
    // The system tags of the DTMs that the frame has lent this one and not yet had back, once for each loan. Used on
    // the frame's thread only.
    std::vector<std::wstring> m_lentDtms;
    std::atomic<DataSetState> m_dataSetState = DataSetState::Default;
    std::atomic<bool> m_modifiedInDevice = false;
    std::atomic<bool> m_communicating = false;
    std::atomic<bool> m_busy = false;
    std::atomic<bool> m_privateDialogEnabled = false;
    Threading::CGuarded<std::wstring> m_systemTag;
    Threading::CGuarded<std::wstring> m_systemGuiLabel;
    Threading::CGuarded<std::wstring> m_language;
    Threading::CGuarded<std::shared_ptr<CFdtVersionExtenderBase>> m_versionExtender;
    CGlobalInterface<IFdtContainer> m_container;
    CGlobalInterface<IFdtCommunication> m_communication;

    bool m_counted = false;
    std::wstring m_schemaPath;
    com::Ptr<IChannelDictionaryLookup> m_channels;
    CPersistenceManager m_persistenceManager;
    CDeviceType m_deviceType;
    CDTMParameterDocument m_parameterDocument;
    CFunctionManager m_functionManager;
    CDTMStateMachine m_stateMachine;
    CUIManager m_uiManager;
    CUserInfo m_userInfo;
    CLinkedDTMList m_linkedDtms;
    COnlineStateObserver m_onlineStateObserver;
};
