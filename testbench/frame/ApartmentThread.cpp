#include "testbench/frame/ApartmentThread.h"

#include "platform/com/Apartment.h"
#include "testbench/frame/MessageLoop.h"

#include <exception>

namespace testbench {
namespace {

void PumpWithoutDeadline(const std::function<bool()>& done)
{
    while (!PumpUntil(done)) {
    }
}

} // namespace

ApartmentThread::ApartmentThread() : m_thread([this] { Loop(); })
{
    m_started.Wait();
}

ApartmentThread::~ApartmentThread()
{
    m_stopping = true;
    Wake(m_threadId);
    // Leaving the apartment releases its proxies, which may call into this thread.
    PumpWithoutDeadline([this] { return m_stopped.load(); });
    m_thread.join();
}

void ApartmentThread::Run(const std::function<void()>& work)
{
    const DWORD caller = GetCurrentThreadId();
    if (caller == m_threadId) {
        work();
        return;
    }
    std::exception_ptr failure;
    std::atomic<bool> finished = false;
    {
        const std::lock_guard lock(m_mutex);
        m_queue.emplace_back([&, caller] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            finished = true;
            Wake(caller);
        });
    }
    Wake(m_threadId);
    PumpWithoutDeadline([&] { return finished.load(); });
    if (failure)
        std::rethrow_exception(failure);
}

void ApartmentThread::Loop()
{
    {
        const com::Apartment apartment;
        m_threadId = GetCurrentThreadId();
        m_started.Set();
        PumpWithoutDeadline([this] {
            while (const auto work = NextWork())
                work();
            return m_stopping.load();
        });
        // Wine's COM, unlike Windows', drops the calls still queued when the apartment ends, and their callers wait
        // for ever: a DTM's worker that lets go of this child's sink after its abort would hang in the release.
        PumpPending();
    }
    m_stopped = true;
}

std::function<void()> ApartmentThread::NextWork()
{
    const std::lock_guard lock(m_mutex);
    if (m_queue.empty())
        return {};
    auto work = std::move(m_queue.front());
    m_queue.pop_front();
    return work;
}

} // namespace testbench
