#pragma once

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/MessagePump.h"
#include "platform/com/Apartment.h"
#include "platform/threading/Event.h"
#include "platform/threading/Thread.h"

#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Threading {

enum class Wait { Blocking, PumpingMessages };

// Hands items, first in first out, to a handler on one thread of its own, which is a single-threaded apartment.
// Any thread may call it. No lock is held while the handler runs or an item is destroyed.
template <class Item>
class CWorkerQueue {
public:
    using Handler = std::function<void(Item&)>;

    CWorkerQueue() = default;
    CWorkerQueue(const CWorkerQueue&) = delete;
    CWorkerQueue& operator=(const CWorkerQueue&) = delete;
    ~CWorkerQueue() { Stop(Wait::PumpingMessages); }

    // Does nothing while there is a worker. After a Stop the queue takes items again, for the new handler: on a new
    // worker, or on the same one when that is calling, since it can't be waited for.
    void Start(Handler handler)
    {
        if (IsStopping() && !IsCalledByWorker())
            Stop(Wait::PumpingMessages);
        const std::scoped_lock lock(m_state->mutex);
        if (m_state->thread && !m_state->stopping)
            return;
        auto shared = std::make_shared<const Handler>(std::move(handler));
        if (!m_state->thread) {
            auto thread = std::make_shared<win::Thread>();
            *thread = win::Thread::Start([state = m_state] { Run(*state); });
            if (!*thread)
                throw std::runtime_error("CWorkerQueue: Thread creation failed!");
            m_state->thread = std::move(thread);
        } else { // whoever waits for the worker to end waits no longer
            std::exchange(m_state->restarted, std::make_shared<win::Event>(win::Event::Kind::ManualReset))->Set();
        }
        m_state->handler = std::move(shared);
        m_state->accepting = true;
        m_state->stopping = m_state->pauseRequested = false;
    }

    // Lets the worker finish all that is queued and waits for it to end, unless the worker is calling. A worker that
    // starts the queue again meanwhile ends the wait too: its start comes after this stop.
    void Stop(Wait wait)
    {
        // A message that is dispatched meanwhile may stop or destroy the queue, so only these copies are used.
        const std::shared_ptr<State> state = m_state;
        const auto [thread, restarted] = state->RequestStop();
        if (!thread || IsCalledByWorker() || !AwaitEnd(wait, *thread, *restarted))
            return;
        const std::scoped_lock lock(state->mutex);
        if (state->thread == thread)
            state->thread.reset();
    }

    // True on the worker, and in a COM call that it has made into another apartment and is waiting for.
    bool IsCalledByWorker() const
    {
        const std::scoped_lock lock(m_state->mutex);
        return m_state->thread && (m_state->thread->IsCurrent() || m_state->logicalThread == com::LogicalThreadId());
    }

    // False, and the item is dropped, when the queue doesn't accept it. An item in an empty queue ends a pause.
    bool Enqueue(Item item)
    {
        {
            const std::scoped_lock lock(m_state->mutex);
            if (!m_state->thread || !m_state->accepting || m_state->stopping)
                return false;
            m_state->items.push_back(std::move(item));
            if (m_state->items.size() > 1)
                return true;
            m_state->pauseRequested = false;
        }
        m_state->wake.Set();
        return true;
    }

    // The predicate runs under the queue's lock, so it must not call the queue.
    template <class Predicate>
    size_t RemoveIf(Predicate matches)
    {
        return TakeIf(matches).size();
    }

    // Like RemoveIf, but hands the items to the caller, in their order.
    template <class Predicate>
    std::list<Item> TakeIf(Predicate matches)
    {
        std::list<Item> taken;
        const std::scoped_lock lock(m_state->mutex);
        std::list<Item>& items = m_state->items;
        for (auto next = items.begin(); next != items.end();) {
            if (const auto item = next++; matches(std::as_const(*item)))
                taken.splice(taken.end(), items, item);
        }
        return taken;
    }

    void SetAccepting(bool accepting)
    {
        const std::scoped_lock lock(m_state->mutex);
        m_state->accepting = accepting;
    }

    // The worker takes no further item; one that it is handling runs on.
    void Pause() { m_state->SetPauseRequested(true); }

    // Also gives a running handler a short time to finish, dispatching the caller's messages meanwhile.
    void PauseAndWait()
    {
        const std::shared_ptr<State> state = m_state;
        state->SetPauseRequested(true);
        PumpBrieflyWhile([&] { return state->busy.load(); });
    }

    void Resume() { m_state->SetPauseRequested(false); }

private:
    // False when the worker has started the queue again instead.
    static bool AwaitEnd(Wait wait, const win::Thread& thread, const win::Event& restarted)
    {
        const HANDLE ends[] = {thread.Get(), restarted.Get()};
        DWORD woken = WAIT_FAILED;
        if (wait == Wait::PumpingMessages)
            woken = WaitWithMessagePump(ends, false, INFINITE);
        if (woken != WAIT_OBJECT_0 && woken != WAIT_OBJECT_0 + 1)
            woken = WaitForMultipleObjects(std::size(ends), ends, FALSE, INFINITE);
        return woken != WAIT_OBJECT_0 + 1;
    }

    bool IsStopping() const
    {
        const std::scoped_lock lock(m_state->mutex);
        return m_state->thread && m_state->stopping;
    }

    // Shared with the worker, which outlives a queue that its own handler destroys.
    struct State {
        std::mutex mutex;
        win::Event wake;
        std::list<Item> items;
        std::shared_ptr<win::Thread> thread;
        // Set, and replaced, when the worker starts the queue again after its stop.
        std::shared_ptr<win::Event> restarted = std::make_shared<win::Event>(win::Event::Kind::ManualReset);
        std::shared_ptr<const Handler> handler; // a Start on the worker replaces it for the items that follow
        std::optional<GUID> logicalThread;
        bool accepting = false;
        bool pauseRequested = false;
        bool stopping = false;
        std::atomic<bool> busy = false;

        void SetPauseRequested(bool requested)
        {
            const std::scoped_lock lock(mutex);
            pauseRequested = requested;
            if (!requested)
                wake.Set();
        }

        std::pair<std::shared_ptr<win::Thread>, std::shared_ptr<win::Event>> RequestStop()
        {
            const std::scoped_lock lock(mutex);
            stopping = true;
            wake.Set();
            return {thread, restarted};
        }

        // Waits for the next item and returns it as a list of one, or an empty list when it is time to end.
        std::list<Item> Dequeue(std::shared_ptr<const Handler>& current)
        {
            for (std::list<Item> taken;; wake.Wait()) {
                const std::scoped_lock lock(mutex);
                busy = !items.empty() && (stopping || !pauseRequested);
                if (busy) {
                    taken.splice(taken.end(), items, items.begin());
                    current = handler;
                }
                if (busy || stopping)
                    return taken;
            }
        }
    };

    static void Run(State& state)
    {
        const com::Apartment apartment;
        {
            const std::scoped_lock lock(state.mutex);
            state.logicalThread = com::LogicalThreadId();
        }
        for (;;) {
            std::shared_ptr<const Handler> handler;
            std::list<Item> taken = state.Dequeue(handler);
            if (taken.empty())
                return;
            LogErrors(L"", "CWorkerQueue::ThreadProc", [&] { (*handler)(taken.front()); });
        }
    }

    const std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Threading
