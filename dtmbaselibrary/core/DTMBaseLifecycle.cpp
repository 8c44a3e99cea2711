#include "dtmbaselibrary/core/DTMBase.h"

#include "dtmbaselibrary/core/DTMBaseImpl.h"
#include "dtmbaselibrary/foundation/BaseException.h"

HRESULT CDTMBase::_InitNew(BSTR deviceType, VARIANT_BOOL* result)
{
    const CLocation name("CDTMBase::_InitNew");
    return EntryPoint(name, DtmCall::InitNew, result, [&] {
        const std::wstring document = com::ToString(deviceType);
        CDeviceType offered(document, &Status());
        if (!Callback_AcceptDeviceType(offered)) {
            SignalError(name, ErrorCode::DeviceTypeNotSupported);
            Log(LogLevel::Error, name, L"Device type was not accepted!", document);
            return false;
        }
        m_impl->InitializeDevice(offered);
        Status().SetState(DtmState::Running);
        return true;
    });
}

HRESULT CDTMBase::_Config(BSTR userInfo, VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_Config", DtmCall::Config, result, [&] {
        m_impl->SetUserInfo(com::ToString(userInfo));
        Status().SetState(DtmState::Configured);
        return true;
    });
}

HRESULT CDTMBase::_SetCommunication(IFdtCommunication* communication, VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_SetCommunication", DtmCall::SetCommunication, result, [&] {
        m_impl->SetCommunication(communication);
        Status().SetState(DtmState::CommunicationSet);
        bool accepted = false;
        LogFailure("", [&] { accepted = Callback_SetCommunication(); });
        if (!accepted)
            DropCommunication();
        return accepted;
    });
}

HRESULT CDTMBase::_PrepareToReleaseCommunication(VARIANT_BOOL* result)
{
    const CLocation name("CDTMBase::_PrepareToReleaseCommunication");
    return EntryPoint(name, DtmCall::PrepareToReleaseCommunication, result, [&] {
        RequireIdle(name);
        return m_impl->BeginCommunicationRelease([this] { return Callback_BeginRelease(); }) != ReleaseAnswer::Refused;
    });
}

HRESULT CDTMBase::_ReleaseCommunication(VARIANT_BOOL* result)
{
    return EntryPoint("CDTMBase::_ReleaseCommunication", DtmCall::ReleaseCommunication, result, [&] {
        if (!Callback_ReleaseCommunication())
            return false;
        DropCommunication();
        return true;
    });
}

HRESULT CDTMBase::_PrepareToDelete(VARIANT_BOOL* result)
{
    const CLocation name("CDTMBase::_PrepareToDelete");
    return EntryPoint(name, DtmCall::PrepareToDelete, result, [&] {
        RequireIdle(name);
        if (!Callback_PrepareToDelete())
            return false;
        if (m_impl->GetUIManager().HasControls())
            throw CBaseException(name, ErrorCode::OpenViews);
        Status().SetState(DtmState::Destroyed);
        return true;
    });
}

HRESULT CDTMBase::_PrepareToRelease(VARIANT_BOOL* result)
{
    const CLocation name("CDTMBase::_PrepareToRelease");
    return EntryPoint(name, DtmCall::PrepareToRelease, result, [&] {
        RequireIdle(name);
        if (!Callback_PrepareToRelease())
            return false;
        m_impl->GetUIManager().Shutdown();
        if (Status().GetState() == DtmState::Configured)
            GetPersistenceManager().Flush();
        Status().SetState(DtmState::Zombie);
        Trace(name, L"DTM is in zombie state");
        m_decoupler.PostShutdown();
        return true;
    });
}

void CDTMBase::RequireIdle(const CLocation& location) const
{
    if (Status().IsBusy())
        throw CBaseException(location, ErrorCode::Busy);
}

// In Zombie the release that PrepareToRelease posted is still to come, or no entry point would run. A load or an
// InitNew takes the DTM back from it: the release waits while the step runs, and is called off once the step has
// succeeded. A release that the frame is being told of can't be called off.
void CDTMBase::TakeBackFromRelease(const CLocation& name, const Work& step)
{
    if (Status().GetState() != DtmState::Zombie)
        return step();
    if (m_releaseBegun)
        throw CBaseException(name, ErrorCode::RejectedByStateMachine, L"Reload in state Zombie not allowed!");
    m_decoupler.CancelShutdown();
    try {
        step();
    } catch (...) {
        m_decoupler.PostShutdown();
        throw;
    }
    m_impl->GetUIManager().Reopen();
}

void CDTMBase::DropCommunication()
{
    m_impl->SetCommunication(nullptr);
    Status().SetState(DtmState::Configured);
}

void CDTMBase::OnDecoupledMessage(UINT message, const std::wstring& text)
{
    const auto self = shared_from_this();
    if (message == CloseRequestMessage)
        ContainerServices().CloseActiveXRequest(text, Delivery::Direct);
}

void CDTMBase::OnDecouplerDestroyed()
{
    const auto self = shared_from_this();
    AsynchronousReleaseDTM();
}

// The frame is told at once even while an entry point is still active, because it may be waiting inside that call.
void CDTMBase::AsynchronousReleaseDTM()
{
    Trace("CDTMBase::AsynchronousReleaseDTM");
    m_releaseBegun = true;
    Notification().SignalPreparedToRelease();
    m_releasePending = true;
    FinishPendingRelease();
}

// The frame has let go of the DTM, and nothing can give it a new reference.
void CDTMBase::OnLetGo()
{
    if (!m_self)
        return;
    const auto self = shared_from_this();
    m_letGo = true;
    FinishPendingRelease();
}

void CDTMBase::FinishPendingRelease()
{
    if (IsForsaken())
        m_releasePending = true;
    if (m_activeCalls > 0 || !std::exchange(m_releasePending, false))
        return;
    EndForsakenCommunication();
    Terminate();
    // Here, on its thread: the last reference may be a thread's that ends the communication.
    m_decoupler.Close();
    m_self.Reset();
}

// A frame that lets go of a communicating DTM can't release its communication any more, so the DTM releases it as
// ReleaseCommunication does: its children hear that their connections have ended, and its work stops here. Whatever
// the frame does meanwhile waits, as inside an entry point. A release that the frame asked for and that the device
// has not finished yet is answered then: the device's own answer would come after the end.
void CDTMBase::EndForsakenCommunication()
{
    if (!m_letGo || !m_initialized || !m_impl->IsCallAllowed(DtmCall::PrepareToReleaseCommunication))
        return;
    ++m_activeCalls;
    LogFailure("", [&] { Callback_ReleaseCommunication(); });
    m_impl->SignalOwedReleases();
    --m_activeCalls;
}

// The frame has let go of the DTM in a state in which it can't ask for the release, and none is under way: nothing
// else would ever end it. It ends as a release does, without telling the frame, which asked for none.
bool CDTMBase::IsForsaken() const
{
    return m_letGo && m_initialized && !m_impl->IsCallAllowed(DtmCall::PrepareToRelease) &&
           Status().GetState() != DtmState::Zombie;
}
