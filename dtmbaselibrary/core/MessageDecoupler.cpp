/*
 * Turns calls from other threads into window messages, so that the owner is called later on the
 * window's thread. A message says only that something is due: the id of a close request waits in a
 * queue and a shutdown in a flag, both under m_mutex. Create opens the window to posters through
 * m_target, and WM_DESTROY shuts it to them again.
 */
#include "dtmbaselibrary/core/MessageDecoupler.h"

#include <utility>

void CMessageDecoupler::Create(IDecoupledMessages& owner)
{
    Window::Create({});
    m_owner = &owner;
    const std::scoped_lock lock(m_mutex);
    m_target = Hwnd();
}

void CMessageDecoupler::Close()
{
    // With the owner cleared first, OnFinalMessage finds null and calls nobody.
    m_owner = nullptr;
    Destroy();
}

bool CMessageDecoupler::PostShutdown()
{
    const std::scoped_lock lock(m_mutex);
    m_shutdownDue = m_target && PostMessageW(m_target, ShutdownMessage, 0, 0);
    return m_shutdownDue;
}

void CMessageDecoupler::CancelShutdown()
{
    const std::scoped_lock lock(m_mutex);
    m_shutdownDue = false;
}

bool CMessageDecoupler::PostCloseRequest(const std::wstring& invokeId)
{
    // The lock spans the post and the push, so the window's thread can't look for the id before it
    // is in the queue.
    const std::scoped_lock lock(m_mutex);
    if (!m_target || !PostMessageW(m_target, CloseRequestMessage, 0, 0))
        return false;
    m_closeRequests.push_back(invokeId);
    return true;
}

std::optional<LRESULT> CMessageDecoupler::OnMessage(const win::Message& message)
{
    switch (message.id) {
    case ShutdownMessage:
        // TakeShutdown has released the mutex before Destroy runs, which matters because
        // WM_DESTROY takes it again in StopPosting.
        if (TakeShutdown())
            Destroy();
        return TRUE;
    case CloseRequestMessage: DeliverCloseRequest(); return TRUE;
    // A program that asks the frame to end may send this to all its windows, and the frame has yet to save the DTM.
    case WM_CLOSE: return 0;
    case WM_DESTROY: StopPosting(); return std::nullopt;
    default: return std::nullopt;
    }
}

void CMessageDecoupler::OnFinalMessage()
{
    if (IDecoupledMessages* owner = std::exchange(m_owner, nullptr))
        owner->OnDecouplerDestroyed();
}

void CMessageDecoupler::DeliverCloseRequest()
{
    std::unique_lock lock(m_mutex);
    // A message without a queued id, such as one from another program, ends here.
    if (m_closeRequests.empty())
        return;
    const std::wstring invokeId = std::move(m_closeRequests.front());
    m_closeRequests.pop_front();
    lock.unlock();
    m_owner->OnDecoupledMessage(CloseRequestMessage, invokeId);
}

bool CMessageDecoupler::TakeShutdown()
{
    const std::scoped_lock lock(m_mutex);
    return std::exchange(m_shutdownDue, false);
}

void CMessageDecoupler::StopPosting()
{
    const std::scoped_lock lock(m_mutex);
    m_target = nullptr;
}
