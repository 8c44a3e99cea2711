#include "dtmbaselibrary/core/DTMBaseImpl.h"

#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

void CDTMBaseImpl::SetState(DtmState state, Transition transition, const std::wstring& argument)
{
    RethrowErrors("CDTMBaseImpl::SetState", [&] {
        if (state != GetState())
            m_stateMachine.SetState(state, transition, argument);
    });
}

void CDTMBaseImpl::VerifyCondition(DtmCall call) const
{
    if (m_terminated || !m_stateMachine.IsCallAllowed(call))
        Reject("CDTMBaseImpl::VerifyCondition", ConditionToString(call));
}

void CDTMBaseImpl::VerifyCondition(FrameCall call) const
{
    if (!GetVersionExtender()->IsFrameCallAllowed(call))
        Reject("CDTMBaseImpl::VerifyCondition (outgoing)", CFdtVersionExtenderBase::GetConditionName(call));
}

void CDTMBaseImpl::Reject(const CLocation& location, const std::wstring& condition) const
{
    throw CBaseException(location, ErrorCode::RejectedByStateMachine,
                         condition + L" [State:" + StateToString(GetState()) + L"]");
}

void CDTMBaseImpl::SetDataSetState(DataSetState state)
{
    RethrowErrors("CDTMBaseImpl::SetDataSetState", [&] {
        const std::scoped_lock lock(m_changeMutex);
        if (m_dataSetState.exchange(state) == state)
            return;
        m_persistenceManager.SetModified();
        m_uiManager.NotifyStatus(L"dataSetState", DataSetStateToString(state));
    });
}

void CDTMBaseImpl::SetIsModifiedInDevice(bool modified)
{
    RethrowErrors("CDTMBaseImpl::SetIsModifiedInDevice", [&] {
        if (ChangeFlag(m_modifiedInDevice, modified, L"modifiedInDevice"))
            m_persistenceManager.SetModified();
    });
}

void CDTMBaseImpl::SetIsCommunicating(bool communicating)
{
    RethrowErrors("CDTMBaseImpl::SetIsCommunicating",
                  [&] { ChangeFlag(m_communicating, communicating, L"isCommunicating"); });
}

void CDTMBaseImpl::CanOpenPrivateDialog(bool enabled)
{
    RethrowErrors("CDTMBaseImpl::CanOpenPrivateDialog", [&] {
        if (ChangeFlag(m_privateDialogEnabled, enabled, L"isPrivateDialogEnabled"))
            SignalFunctionChanged();
    });
}

bool CDTMBaseImpl::ChangeFlag(std::atomic<bool>& flag, bool value, const wchar_t* attribute)
{
    const std::scoped_lock lock(m_changeMutex);
    if (flag.exchange(value) == value)
        return false;
    m_uiManager.NotifyStatus(attribute, CConversions::to_string(value));
    return true;
}

std::wstring CDTMBaseImpl::GetTag() const
{
    const std::scoped_lock lock(m_ownerMutex);
    return m_device ? m_device->Callback_GetTag() : m_lastTag;
}

std::wstring CDTMBaseImpl::GetVersionInfo() const
{
    const std::scoped_lock lock(m_ownerMutex);
    if (!m_device)
        throw CBaseException("CDTMBaseImpl::GetVersionInfo", ErrorCode::NotInitialized);
    return m_device->Callback_GetVersionInfo();
}

FdtVersion CDTMBaseImpl::GetFdtVersion() const
{
    return GetVersionExtender()->GetFdtVersion();
}

std::wstring CDTMBaseImpl::GetDTMInfo() const
{
    const xml::Document document = GetXMLLoader().LoadFromString(L"<DTMInfo/>", Validation::Off);
    const xml::Node root = document.Root();
    root.SetAttribute(L"state", StateToString(GetState()));
    root.SetAttribute(L"dataSetState", DataSetStateToString(GetDataSetState()));
    root.SetAttribute(L"tag", GetTag());
    root.SetAttribute(L"name", m_deviceType.GetVerInfo_Name());
    root.SetAttribute(L"userLevel", UserLevelToString(m_userInfo.GetUserLevel()));
    root.SetAttribute(L"isPrivateDialogEnabled", CConversions::to_string(IsPrivateDialogEnabled()));
    root.SetAttribute(L"modifiedInDevice", CConversions::to_string(IsModifiedInDevice()));
    return document.Xml();
}
