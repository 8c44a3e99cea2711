#pragma once

#include "dtmbaselibrary/contracts/IDecoupledMessages.h"
#include "platform/window/Window.h"

#include <deque>
#include <mutex>

// A hidden window that has its owner called on the window's thread, after the call that posted has returned.
// Destroying the object removes the window without telling the owner.
class CMessageDecoupler : private win::Window {
public:
    void Create(IDecoupledMessages& owner);

    // Removes the window, without telling the owner. Only the window's thread can.
    void Close();

    // Any thread may post. False when there is no window.
    bool PostShutdown();
    bool PostCloseRequest(const std::wstring& invokeId);
    // A shutdown that was posted and has not yet arrived won't remove the window when it does.
    void CancelShutdown();

private:
    std::optional<LRESULT> OnMessage(const win::Message& message) override;
    void OnFinalMessage() override;
    void DeliverCloseRequest();
    bool TakeShutdown();
    void StopPosting();

    IDecoupledMessages* m_owner = nullptr;

    std::mutex m_mutex;
    HWND m_target = nullptr;
    bool m_shutdownDue = false;
    // The messages carry no pointer: it would leak with the window, and any program can post to one.
    std::deque<std::wstring> m_closeRequests;
};
