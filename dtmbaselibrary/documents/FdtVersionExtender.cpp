#include "dtmbaselibrary/documents/FdtVersionExtender.h"

#include "dtmbaselibrary/contracts/DtmStateSets.h"

#include <algorithm>

namespace {

using namespace DtmStateSets;

constexpr DtmStates FromEnvironment = {NewEnabled,   ExistingCreated, Running,     Configured,
                                       GoingOffline, Online,          GoingOnline, CommunicationSet};
// A lock may still be held while the DTM is released, and has to go back to the frame from there.
constexpr DtmStates UntilReleased = {Running, Configured, GoingOffline, Online, GoingOnline, CommunicationSet, Zombie};

struct FrameCallRule {
    FrameCall call;
    const wchar_t* name;
    DtmStates allowedIn;
};

constexpr FrameCallRule FrameCallRules[] = {
    {FrameCall::GetXMLSchemaPath, L"IFdtContainer::GetXMLSchemaPath", FromEnvironment},
    {FrameCall::LockDataSet, L"IFdtContainer::LockDataSet", FromRunning},
    {FrameCall::SaveRequest, L"IFdtContainer::SaveRequest", FromRunning},
    {FrameCall::UnlockDataSet, L"IFdtContainer::UnlockDataSet", UntilReleased},
    {FrameCall::OnApplicationClosed, L"IDtmEvents::OnApplicationClosed", FromRunning},
    {FrameCall::OnDownloadFinished, L"IDtmEvents::OnDownloadFinished", {Online}},
    {FrameCall::OnErrorMessage, L"IDtmEvents::OnErrorMessage", FromEnvironment},
    {FrameCall::OnFunctionChanged, L"IDtmEvents::OnFunctionChanged", FromRunning},
    {FrameCall::OnChannelFunctionChanged, L"IDtmEvents::OnChannelFunctionChanged", FromRunning},
    {FrameCall::OnInvokedFunctionFinished, L"IDtmEvents::OnInvokedFunctionFinished", FromRunning},
    {FrameCall::OnNavigation, L"IDtmEvents::OnNavigation", FromConfigured},
    {FrameCall::OnOnlineStateChanged, L"IDtmEvents::OnOnlineStateChanged", Communicating},
    {FrameCall::OnParameterChanged, L"IDtmEvents::OnParameterChanged", FromRunning},
    {FrameCall::OnPreparedToRelease, L"IDtmEvents::OnPreparedToRelease", {Zombie}},
    {FrameCall::OnPreparedToReleaseCommunication, L"IDtmEvents::OnPreparedToReleaseCommunication", Communicating},
    {FrameCall::OnPrint, L"IDtmEvents::OnPrint", FromRunning},
    {FrameCall::OnProgress, L"IDtmEvents::OnProgress", FromConfigured},
    {FrameCall::OnScanResponse, L"IDtmEvents::OnScanResponse", {Online}},
    {FrameCall::OnUploadFinished, L"IDtmEvents::OnUploadFinished", {Online}},
    {FrameCall::AuditTrailEvents, L"IDtmAuditTrailEvents", FromConfigured},
    {FrameCall::ActiveX, L"IFdtActiveX", FromRunning},
    {FrameCall::ActiveX2, L"IFdtActiveX2", FromRunning},
    {FrameCall::BulkData,
     L"IFdtBulkData",
     {NewEnabled, Running, Configured, GoingOffline, Online, GoingOnline, CommunicationSet}},
    {FrameCall::Dialog, L"IFdtDialog", FromRunning},
    {FrameCall::Topology, L"IFdtTopology", FromConfigured},
    {FrameCall::OnItemListResponse, L"IDtmSingleDeviceDataAccessEvents::OnItemListResponse", FromConfigured},
    {FrameCall::OnDeviceItemListChanged, L"IDtmSingleDeviceDataAccessEvents::OnDeviceItemListChanged", FromConfigured},
    {FrameCall::OnReadResponse, L"IDtmSingleDeviceDataAccessEvents::OnReadResponse", NotGoingOffline},
    {FrameCall::OnWriteResponse, L"IDtmSingleDeviceDataAccessEvents::OnWriteResponse", NotGoingOffline},
    {FrameCall::InstanceDataAccessEvents, L"IDtmSingleInstanceDataAccessEvents", FromConfigured},
};

const FrameCallRule* FindRule(FrameCall call)
{
    const FrameCallRule* rule = std::ranges::find(FrameCallRules, call, &FrameCallRule::call);
    return rule == std::end(FrameCallRules) ? nullptr : rule;
}

} // namespace

std::wstring CFdtVersionExtenderBase::GetConditionName(FrameCall call)
{
    const FrameCallRule* rule = FindRule(call);
    return rule ? rule->name : L"? Unknown Condition ?";
}

bool CFdtVersionExtender_1_2_1::IsFrameCallAllowed(FrameCall call) const
{
    const FrameCallRule* rule = FindRule(call);
    return rule && rule->allowedIn.Contains(m_status.GetState());
}
