#include "dtmbaselibrary/core/DTMBaseImpl.h"

#include "dtmbaselibrary/core/BusInformationFactory.h"
#include "dtmbaselibrary/foundation/LanguageSupport.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

CDTMBaseImpl::CDTMBaseImpl()
    : m_linkedDtms(CreateBusInformation),
      m_onlineStateObserver(m_stateMachine.GetStateTracker(), *this, *this, m_uiManager)
{
    m_versionExtender.Set(std::make_shared<CFdtVersionExtender_1_2>(*this));
}

CDTMBaseImpl::~CDTMBaseImpl()
{
    GetLogger().Log(LogLevel::LibraryTrace, m_lastTag, "CDTMBaseImpl::~CDTMBaseImpl");
}

void CDTMBaseImpl::Initialize(IDTMBaseCallback& device, HMODULE module, CMessageDecoupler& decoupler)
{
    ++m_instanceCount;
    m_counted = true;
    {
        const std::scoped_lock lock(m_ownerMutex);
        m_device = &device;
        m_decoupler = &decoupler;
    }
    m_linkedDtms.SetContainerServices(this);
    CreateChannelDictionary(module);

    m_persistenceManager.SetCollaborators(
        {*this, *this, *this, m_deviceType, [this] { DiscardFunctionsAndChannels(); }}, device);
    m_parameterDocument.Initialize({*this, device, m_deviceType, [this] { return m_persistenceManager.IsModified(); },
                                    [this] { return m_channels; }});
    m_functionManager.Initialize(*this, *this, m_uiManager, device);
    m_uiManager.Initialize(weak_from_this(), *this);
    m_onlineStateObserver.Initialize();
}

void CDTMBaseImpl::Terminate()
{
    if (m_terminated.exchange(true))
        return;
    Log(LogLevel::LibraryTrace, "CDTMBaseImpl::Terminate");

    m_onlineStateObserver.Unregister();
    m_stateMachine.GetStateTracker().RemoveAll();
    m_uiManager.Terminate();
    m_persistenceManager.GiveBackLock();
    GiveBackLentDtms();
    SetContainer(nullptr);
    SetCommunication(nullptr);
    m_linkedDtms.Clear();
    LeaveProcess();
    m_channels.Reset();
    ReleaseDevice();
}

void CDTMBaseImpl::LeaveProcess()
{
    const CLocation location = "CDTMBaseImpl::Terminate";
    if (!m_counted) {
        Log(LogLevel::Warning, location, L"Imbalance between Initialize and Terminate detected!");
    } else if (--m_instanceCount == 0) {
        GetXMLLoader().Reset();
        GetLanguageSupport().Clear();
    }
    if (m_borrowedDtmCount != 0)
        Log(LogLevel::Warning, location, L"Imbalance between GetDTMForSystemTag and ReleaseDTMForSystemTag detected!");
}

void CDTMBaseImpl::ReleaseDevice()
{
    m_persistenceManager.ReleaseDevice();
    const std::scoped_lock lock(m_ownerMutex);
    m_decoupler = nullptr;
    if (const IDTMBaseCallback* device = std::exchange(m_device, nullptr))
        m_lastTag = device->Callback_GetTag();
}

void CDTMBaseImpl::InitializeDevice(CDeviceType& deviceType)
{
    m_persistenceManager.InitializeDevice(deviceType);
    SetDeviceType(deviceType);
}

void CDTMBaseImpl::DiscardFunctionsAndChannels()
{
    m_functionManager.Clear();
    ClearChannels();
}

void CDTMBaseImpl::SetDeviceType(const CDeviceType& deviceType)
{
    Log(LogLevel::LibraryTrace, "CDTMBaseImpl::SetDeviceType");
    deviceType.CopyTo(m_deviceType);
}

void CDTMBaseImpl::SetFdtVersion(FdtVersion version)
{
    if (version == GetFdtVersion())
        return;
    const CLocation location = "CDTMBaseImpl::SetFdtVersion";
    if (version == FdtVersion::Fdt121) {
        m_versionExtender.Set(std::make_shared<CFdtVersionExtender_1_2_1>(*this));
    } else {
        if (version != FdtVersion::Fdt12)
            Log(LogLevel::Warning, location, L"Unknown Fdt Version, fall back to 1.2");
        m_versionExtender.Set(std::make_shared<CFdtVersionExtender_1_2>(*this));
    }
    Log(LogLevel::LibraryTrace, location, L"Running in " + FdtVersionToString(GetFdtVersion()));
}

void CDTMBaseImpl::SetUserInfo(const std::wstring& document)
{
    RethrowErrors("CDTMBaseImpl::SetUserInfo", [&] { m_userInfo.LoadFromXML(document); });
}

void CDTMBaseImpl::SetContainer(IFdtContainer* container)
{
    m_container.Reset(container);
    if (!container)
        return;
    com::Bstr path;
    m_schemaPath = SUCCEEDED(container->GetXMLSchemaPath(path.Put())) ? com::ToString(path) : L"";
}

void CDTMBaseImpl::Log(LogLevel level, const CLocation& location, std::wstring_view message,
                       std::wstring_view details) const
{
    if (GetLogger().IsEnabled(level))
        Attempt("", [&] { GetLogger().Log(level, GetTag(), location, message, details); });
}
