#include "dtmbaselibrary/core/DTMStateMachine.h"

#include "dtmbaselibrary/contracts/DtmStateSets.h"
#include "dtmbaselibrary/foundation/BaseException.h"

#include <algorithm>

namespace {

using namespace DtmStateSets;

struct TransitionRule {
    DtmState from;
    DtmStates to;
};

constexpr TransitionRule TransitionRules[] = {
    {Up, {NewCreated, ExistingCreated}},
    {NewCreated, {NewEnabled}},
    {NewEnabled, {Running, Zombie}},
    {ExistingCreated, {Running}},
    {Running, {Configured}},
    {Configured, {Destroyed, CommunicationSet, Zombie}},
    {GoingOffline, {Online, CommunicationSet}},
    {Online, {GoingOffline, CommunicationSet}},
    {GoingOnline, {Online, CommunicationSet}},
    {Destroyed, {Zombie}},
    {CommunicationSet, {Configured, GoingOnline}},
    {Zombie, {NewCreated, ExistingCreated}},
};

struct CallRule {
    DtmCall call;
    const wchar_t* name;
    DtmStates allowedIn;
};

constexpr DtmStates FromNewEnabled = {NewEnabled, Running,     Configured,      GoingOffline,
                                      Online,     GoingOnline, CommunicationSet};

constexpr CallRule CallRules[] = {
    {DtmCall::PersistInitNew, L"IPersistXXX::InitNew", {Up, Zombie}},
    {DtmCall::PersistLoad, L"IPersistXXX::Load", {Up, Zombie}},
    {DtmCall::PersistSave, L"IPersistXXX::Save", FromConfigured},
    {DtmCall::Environment, L"IDtm::Environment", {NewCreated, ExistingCreated}},
    {DtmCall::InitNew, L"IDtm::InitNew", {NewEnabled}},
    {DtmCall::Config, L"IDtm::Config", {Running}},
    {DtmCall::SetCommunication, L"IDtm::SetCommunication", {Configured}},
    {DtmCall::ReleaseCommunication, L"IDtm::ReleaseCommunication", {CommunicationSet}},
    {DtmCall::PrepareToDelete, L"IDtm::PreparedToDelete", {Configured}},
    {DtmCall::PrepareToRelease, L"IDtm::PrepareToRelease", {NewEnabled, Configured, Destroyed}},
    {DtmCall::SetLanguage, L"IDtm::SetLanguage", {NewEnabled, Running, Configured, CommunicationSet}},
    {DtmCall::InvokeFunctionRequest, L"IDtm::InvokeFunctionRequest", FromConfigured},
    {DtmCall::PrepareToReleaseCommunication, L"IDtm::PrepareToReleaseCommunication", Communicating},
    {DtmCall::PrivateDialogEnabled, L"IDtm::PrivateDialogEnabled", FromConfigured},
    {DtmCall::GetFunctions, L"IDtm::GetFunctions", FromRunning},
    {DtmCall::ActiveXInformation, L"IDtmActiveXInformation", FromRunning},
    {DtmCall::Application, L"IDtmApplication", FromConfigured},
    {DtmCall::DtmChannel, L"IDtmChannel", FromRunning},
    {DtmCall::Documentation, L"IDtmDocumentation", FromConfigured},
    {DtmCall::Diagnosis, L"IDtmDiagnosis", FromConfigured},
    {DtmCall::Information, L"IDtmInformation", FromNewEnabled},
    {DtmCall::ImportExport, L"IDtmImportExport", {Configured}},
    {DtmCall::OnlineDiagnosis, L"IDtmOnlineDiagnosis", NotGoingOffline},
    {DtmCall::OnlineParameter, L"IDtmOnlineParameter", NotGoingOffline},
    {DtmCall::Parameter, L"IDtmParameter", FromConfigured},
    {DtmCall::CommunicationEvents, L"IFdtCommunicationEvents", Communicating},
    {DtmCall::FdtEvents, L"IFdtEvents", FromRunning},
    {DtmCall::FdtChannel, L"IFdtChannel", FromRunning},
    {DtmCall::ChannelActiveXInformation, L"IFdtChannelActiveXInformation", FromRunning},
    {DtmCall::OnAddChild, L"IFdtChannelSubTopology::OnAddChild", FromRunning},
    {DtmCall::OnRemoveChild, L"IFdtChannelSubTopology::OnRemoveChild", FromRunning},
    {DtmCall::SubTopologyScanRequest, L"IFdtChannelSubTopology::ScanRequest", NotGoingOffline},
    {DtmCall::ValidateAddChild, L"IFdtChannelSubTopology::ValidateAddChild", FromRunning},
    {DtmCall::ValidateRemoveChild, L"IFdtChannelSubTopology::ValidateRemoveChild", FromRunning},
    {DtmCall::Abort, L"IFdtCommunication::Abort", Communicating},
    {DtmCall::ConnectRequest, L"IFdtCommunication::ConnectRequest", Communicating},
    {DtmCall::DisconnectRequest, L"IFdtCommunication::DisconnectRequest", Communicating},
    {DtmCall::TransactionRequest, L"IFdtCommunication::TransactionRequest", Communicating},
    {DtmCall::GetSupportedProtocols, L"IFdtCommunication::GetSupportedProtocols", FromConfigured},
    {DtmCall::SequenceBegin, L"IFdtCommunication::SequenceBegin", Communicating},
    {DtmCall::SequenceStart, L"IFdtCommunication::SequenceStart", Communicating},
    {DtmCall::SequenceEnd, L"IFdtCommunication::SequenceEnd", Communicating},
    {DtmCall::FunctionBlockData, L"IFdtFunctionBlockData", FromConfigured},
    {DtmCall::Environment2, L"IDtm2::Environment2", {NewCreated, ExistingCreated}},
    {DtmCall::SetSystemGuiLabel, L"IDtm2::SetSystemGuiLabel", FromNewEnabled},
    {DtmCall::Information2, L"IDtmInformation2", FromNewEnabled},
    {DtmCall::HardwareIdentification, L"IDtmHardwareIdentification", Communicating},
    {DtmCall::CommunicationEvents2, L"IFdtCommunicationEvents2", Communicating},
    {DtmCall::SetChildrenAddresses, L"IFdtChannelSubTopology2::SetChildrenAddresses", FromRunning},
    {DtmCall::ChannelScanRequest, L"IFdtChannelScan::ScanRequest", NotGoingOffline},
    {DtmCall::ChannelScanCancelAction, L"IFdtChannelScan::CancelAction", NotGoingOffline},
    {DtmCall::InstanceDataGetItemList, L"IDtmSingleInstanceDataAccess::GetItemList", FromConfigured},
    {DtmCall::InstanceDataRead, L"IDtmSingleInstanceDataAccess::Read", FromConfigured},
    {DtmCall::InstanceDataWrite, L"IDtmSingleInstanceDataAccess::Write", FromConfigured},
    {DtmCall::DeviceDataCancelRequest, L"IDtmSingleDeviceDataAccess::CancelRequest", Communicating},
    {DtmCall::DeviceDataItemListRequest, L"IDtmSingleDeviceDataAccess::ItemListRequest", FromConfigured},
    {DtmCall::DeviceDataReadRequest, L"IDtmSingleDeviceDataAccess::ReadRequest", NotGoingOffline},
    {DtmCall::DeviceDataWriteRequest, L"IDtmSingleDeviceDataAccess::WriteRequest", NotGoingOffline},
};

const CallRule* FindRule(DtmCall call)
{
    const CallRule* rule = std::ranges::find(CallRules, call, &CallRule::call);
    return rule != std::end(CallRules) ? rule : nullptr;
}

bool IsTransitionAllowed(DtmState from, DtmState to)
{
    return std::ranges::any_of(TransitionRules,
                               [&](const TransitionRule& rule) { return rule.from == from && rule.to.Contains(to); });
}

} // namespace

bool CDTMStateMachine::IsCallAllowed(DtmCall call) const
{
    const CallRule* rule = FindRule(call);
    return rule && rule->allowedIn.Contains(m_state);
}

void CDTMStateMachine::SetState(DtmState state, Transition transition, const std::wstring& argument)
{
    DtmState previous = m_state;
    do {
        if (transition == Transition::Checked && !IsTransitionAllowed(previous, state)) {
            throw CBaseException("CDTMBase::SetState", ErrorCode::InvalidStateTransition,
                                 StateToString(previous) + L" -> " + StateToString(state));
        }
    } while (!m_state.compare_exchange_weak(previous, state));

    if (previous != state)
        m_tracker.Notify(previous, state, argument);
}

std::wstring ConditionToString(DtmCall call)
{
    const CallRule* rule = FindRule(call);
    return rule ? rule->name : L"? Unknown Condition ?";
}
