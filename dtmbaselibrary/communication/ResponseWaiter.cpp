/*
 * Passes answers from Post to the thread blocked in Wait, either straight into its record or
 * through m_queue. One mutex guards the shared state and is released while Wait blocks on the
 * event.
 */
#include "dtmbaselibrary/communication/ResponseWaiter.h"

#include <algorithm>

WaitResult CResponseWaiter::Wait(CRequestRecord& record, DWORD milliseconds)
{
    std::unique_lock lock(m_mutex);
    // The queue comes first, so an answer already here is returned even when another thread is
    // waiting or the waiter is disabled.
    if (TakeQueued(record))
        return WaitResult::Answered;
    if (m_waiting)
        return WaitResult::Busy;
    if (!m_enabled)
        return WaitResult::Cancelled;
    // Post writes through this pointer, so the caller's record must live until Wait returns.
    m_waiting = &record;
    m_delivered = false;
    // The event is manual-reset and still set after an earlier wake. Without the reset this wait
    // would end at once.
    m_wake.Reset();

    lock.unlock();
    const bool woken = m_wake.Wait(milliseconds);
    lock.lock();

    m_waiting = nullptr;
    // Post may deliver after the timeout but before the lock is taken again, so m_delivered
    // decides before woken does.
    if (m_delivered)
        return WaitResult::Answered;
    return woken ? WaitResult::Cancelled : WaitResult::Timeout;
}

bool CResponseWaiter::Post(CRequestRecord record)
{
    const std::scoped_lock lock(m_mutex);
    if (!m_enabled)
        return false;
    // Once delivered, a second match goes to the queue and doesn't overwrite the record that the
    // waiter has yet to pick up.
    if (m_waiting && !m_delivered && record.Matches(*m_waiting)) {
        *m_waiting = std::move(record);
        m_delivered = true;
        m_wake.Set();
    } else {
        m_queue.push_back(std::move(record));
    }
    return true;
}

void CResponseWaiter::SetEnabled(bool enabled)
{
    const std::scoped_lock lock(m_mutex);
    m_enabled = enabled;
    if (!enabled)
        m_wake.Set();
}

void CResponseWaiter::ClearQueue()
{
    const std::scoped_lock lock(m_mutex);
    m_queue.clear();
}

void CResponseWaiter::RemoveQueued(const std::wstring& invokeId)
{
    const std::scoped_lock lock(m_mutex);
    // The kind defaults to Any, so a queued record is matched by its invoke id and not by its
    // kind.
    CRequestRecord discarded{.invokeId = invokeId};
    TakeQueued(discarded);
}

bool CResponseWaiter::TakeQueued(CRequestRecord& record)
{
    const auto found =
        std::ranges::find_if(m_queue, [&](const CRequestRecord& queued) { return queued.Matches(record); });
    if (found == m_queue.end())
        return false;
    record = std::move(*found);
    m_queue.erase(found);
    return true;
}
