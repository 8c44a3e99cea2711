#pragma once

#include "dtmbaselibrary/communication/RequestRecord.h"
#include "platform/threading/Event.h"

#include <list>
#include <mutex>

// Error details show these by number.
enum class WaitResult { Timeout = 0, Cancelled = 1, Busy = 2, Answered = 3 };

// Hands the parent's answers to the one thread that waits for them. An answer that comes first is kept.
class CResponseWaiter {
public:
    // Fills the record with the first answer that matches it. Dispatches no messages.
    WaitResult Wait(CRequestRecord& record, DWORD milliseconds);
    // False while the waiter is disabled.
    bool Post(CRequestRecord record);

    // Disabling ends every wait.
    void SetEnabled(bool enabled);
    void ClearQueue();
    void RemoveQueued(const std::wstring& invokeId);

private:
    bool TakeQueued(CRequestRecord& record);

    std::mutex m_mutex;
    win::Event m_wake{win::Event::Kind::ManualReset};
    std::list<CRequestRecord> m_queue;
    CRequestRecord* m_waiting = nullptr;
    bool m_delivered = false;
    bool m_enabled = true;
};
