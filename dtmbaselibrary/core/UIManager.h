#pragma once

#include "dtmbaselibrary/contracts/IContainerServices.h"
#include "dtmbaselibrary/contracts/IDTMNotification.h"
#include "dtmbaselibrary/foundation/GIT.h"
#include "dtmbaselibrary/foundation/WorkerQueue.h"

// The first argument of IUpdateUI::UpdateUI.
enum class NotificationKind { Status = 1, ExplorerView = 3 };

// The open user interfaces of one DTM: it notifies them from a thread of its own and has the frame open and close them.
//
// Any thread may notify and ask; the rest is for the frame's thread. UnregisterControl, CloseAll, Shutdown and
// Terminate dispatch messages, so their caller must keep the DTM alive. No lock is held while a control or the frame is
// called.
class CUIManager {
public:
    // A close request holds on to the container services until its thread ends.
    void Initialize(std::weak_ptr<IContainerServices> containerServices, IDTMNotification& notification);
    // Stops notifying and asks the frame to close all controls. Only the first call does anything.
    void Shutdown();
    // Notifies and takes controls again after a Shutdown.
    void Reopen();
    // Stops notifying and lets go of the controls that are left, without a word to the frame.
    void Terminate();

    // False once Shutdown has begun, as nothing would ask the frame to close the control: it is then not listed.
    bool RegisterControl(const std::wstring& controlName, const std::wstring& invokeId, IDtmActiveXControl* control);
    void UnregisterControl(const std::wstring& invokeId);
    bool HasControls() const;
    // A control named "<name>.<id>=FunctionId" serves that one function, a control with the plain name any.
    bool IsControlRegistered(const std::wstring& controlName, long functionId) const;

    // These only queue the document.
    void NotifyAll(NotificationKind kind, const std::wstring& document);
    void NotifyStatus(const std::wstring& attribute, const std::wstring& value);
    void NotifyControl(const std::wstring& controlName, NotificationKind kind, const std::wstring& document);

    // Asks the frame to open the function's user interface. True when it accepted.
    bool CreateFunctionCallDocument(long functionId);
    // Asks the frame from a new thread. True when that has started.
    bool CloseActiveXRequest(const std::wstring& invokeId);
    // Gives the controls a short time to unregister.
    void CloseAll();

private:
    struct RegisteredControl {
        std::wstring name;
        std::wstring invokeId;
        CGlobalInterface<IDtmActiveXControl> control;

        bool Serves(const std::wstring& controlName, long functionId) const;
    };
    using ControlPtr = std::shared_ptr<RegisteredControl>;

    struct Notification {
        ControlPtr target;
        NotificationKind kind;
        std::wstring document;
    };

    static void ProcessNotification(const Notification& notification);

    ControlPtr FindControl(const std::wstring& controlName, long functionId) const; // the caller holds the lock
    ControlPtr TakeControl(const std::wstring& invokeId);
    std::vector<std::wstring> CopyInvocationIds() const;
    void RemoveNotifications(const ControlPtr& target); // all of them for a null target
    void DestroyControl(RegisteredControl& record);
    bool BeginClosing();

    std::weak_ptr<IContainerServices> m_containerServices;
    IDTMNotification* m_notification = nullptr;

    mutable std::mutex m_mutex; // taken before the queue's
    std::vector<ControlPtr> m_controls;
    std::atomic<bool> m_closing = false;
    Threading::CWorkerQueue<Notification> m_queue;
};
