#pragma once

#include "dtmbaselibrary/communication/ICommunicationEvents.h"
#include "platform/com/Ptr.h"
#include "platform/idl/Fdt.h"

#include <memory>

// An apartment of its own for the sink on which the parent DTM answers, so that answers arrive whatever the frame's
// thread and the job threads are waiting for.
class CSinkThread {
public:
    // Throws ThreadCreationFailed. The target is kept alive during each call, and not called once it is gone.
    CSinkThread(std::weak_ptr<ICommunicationEvents> target, const std::wstring& tag);
    CSinkThread(const CSinkThread&) = delete;
    CSinkThread& operator=(const CSinkThread&) = delete;
    // Doesn't wait: the thread stays for a while to let the parent release the sink, and holds the module until it
    // ends.
    ~CSinkThread();

    com::Ptr<IFdtCommunicationEvents> GetSinkForThread() const;

private:
    struct State;

    static void Run(State& state, const std::weak_ptr<ICommunicationEvents>& target, const std::wstring& tag);

    std::shared_ptr<State> m_state;
};
