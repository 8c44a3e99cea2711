#include "VormoDTMCommon/family/VormoDTMBase.h"

#include "dtmbaselibrary/core/FunctionManager.h"
#include "dtmbaselibrary/documents/DeviceType.h"
#include "dtmbaselibrary/persistence/PersistenceManager.h"
#include "platform/idl/Companion.h"

namespace {

constexpr long ParameterViewFunction = 1;

} // namespace

VormoDTMBase::VormoDTMBase(const DeviceIdentity& identity, ChannelTable channels)
    : m_identity(identity), m_channels(std::move(channels))
{
    m_edits.Add(TagItem, m_tag, [this](const std::wstring& tag) { return CanGiveBackTag(tag); });
}

bool VormoDTMBase::Callback_AcceptDeviceType(const CDeviceType& deviceType)
{
    return deviceType.GetVerInfo_Name() == GetDeviceTypeName();
}

void VormoDTMBase::Callback_InitNew(CDeviceType&)
{
    InitializeDataSet();
    RegisterGUI();
    CreateChannels();
}

void VormoDTMBase::InitializeDataSet()
{
    Persist(m_tag, GetDeviceTypeName());
}

void VormoDTMBase::Persist(CStringObject& object, const std::wstring& defaultValue)
{
    object.SetValue(defaultValue);
    GetPersistenceManager().AddPersistentObject(object);
}

void VormoDTMBase::RegisterGUI()
{
    GetFunctionManager().AddStandardFunction(ParameterViewFunction, ApplicationId::OfflineParameterize,
                                             m_identity.guiProgId, Availability::Always, Printable::No);
}

void VormoDTMBase::CreateChannels()
{
    const com::Bstr protocolId(m_channels.protocol.id);
    const com::Bstr protocolName(m_channels.protocol.name);
    for (auto& [name, address] : m_channels.entries) {
        const com::Ptr<IFdtChannel> channel =
            CreateChannel({ChannelFlag::Communication, &GetJobHandler(), this, &address});
        const auto configuration = com::Query<IChannelConfiguration>(channel.Get());
        com::Check(configuration ? configuration->AddSupportedProtocol(protocolId, protocolName) : E_POINTER);
        AddChannel(name, *channel.Get());
    }
}

ReleaseAnswer VormoDTMBase::Callback_BeginRelease()
{
    const win::Thread thread = win::Thread::Start([this, owner = shared_from_this()]() mutable {
        const com::Apartment apartment;
        // Should this be the last reference, the DTM ends while the thread still has COM.
        const auto keptAlive = std::move(owner);
        FinishRelease();
    });
    if (!thread)
        FinishRelease();
    return ReleaseAnswer::FinishesLater;
}

// The frame waits for the signal, so it gets one whatever happens. The connections are gone, and a DTM that stayed
// online would refuse ReleaseCommunication for ever: the signal comes once the DTM is offline, after any decision that
// another thread was making on the connections of before, and from the thread that made the last.
void VormoDTMBase::FinishRelease()
{
    LogErrors(Callback_GetTag(), "", [this] { StopCommunication(); });
    GetJobHandler().SettleAfterRelease([this] { Notification().SignalPreparedToReleaseCommunication(); });
}

// A frame may release the communication without asking the DTM to prepare for it, while a child still holds a
// connection on a way to the bus that is down. Such a child hears that its connection has ended.
bool VormoDTMBase::Callback_ReleaseCommunication()
{
    StopCommunication();
    return true;
}

com::Variant VormoDTMBase::Callback_GetItem(const std::wstring& name)
{
    if (name == ViewCommand::CompleteDataSet)
        return com::TextVariant(GetCompleteDataSet());
    if (name != ViewCommand::LayoutDescription)
        throw CBaseException(In("Callback_GetItem"), ErrorCode::ItemNotFound);
    m_edits.Cancel();
    return com::TextVariant(LayoutDescriptionXML(m_identity.navigationLabel, GetControlsLayoutXML()));
}

bool VormoDTMBase::Callback_SetItem(const std::wstring& name, const com::Variant& value)
{
    if (name == ViewCommand::ApplyChanges)
        return m_edits.Apply(Status());
    if (name == ViewCommand::CancelChanges)
        m_edits.Cancel();
    else if (name == NameItem.tag || name == ManufacturerItem.tag)
        com::ToString(value); // must be a text, and is never applied
    else if (!m_edits.Edit(name, value))
        throw CBaseException(In("Callback_SetItem"), ErrorCode::ItemNotFound);
    return true;
}

std::wstring VormoDTMBase::GetCompleteDataSet() const
{
    CViewDataDocument document;
    WriteViewData(document);
    return document.GetXML();
}

void VormoDTMBase::WriteIdentification(CViewDataDocument& document) const
{
    document.SetControlData(NameItem.tag, m_identity.dtmName, L"", Editable::No, false);
    document.SetControlData(ManufacturerItem.tag, FamilyVendor, L"", Editable::No, false);
}

CLocation VormoDTMBase::In(std::string_view method, std::source_location source) const
{
    return FormatLocation(std::string(m_identity.className).append("::").append(method), source.file_name(),
                          source.line());
}

std::wstring VormoDTMBase::Labelled(const ViewItem& item, const std::wstring& value)
{
    return item.label + (L": " + value);
}
