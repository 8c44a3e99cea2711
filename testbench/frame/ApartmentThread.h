#pragma once

#include "platform/threading/Event.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace testbench {

// Another thread with a single-threaded apartment and a message loop.
//
// Under Wine 8 only 62 apartments in the life of a process can hand out an object, ended ones included; the next one
// hangs while it marshals. A long run must keep its threads instead of making new ones.
class ApartmentThread {
public:
    ApartmentThread();
    ~ApartmentThread();

    // Runs the work on the thread and passes on what it throws. The caller pumps its own messages meanwhile.
    void Run(const std::function<void()>& work);

private:
    void Loop();
    std::function<void()> NextWork();

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
    win::Event m_started; // not std::atomic::wait, which can miss its notification with this toolchain
    DWORD m_threadId = 0;
    std::atomic<bool> m_stopping = false;
    std::atomic<bool> m_stopped = false;
    std::thread m_thread;
};

} // namespace testbench
