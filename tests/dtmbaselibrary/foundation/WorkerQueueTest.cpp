/*
 * Exercises a queue that feeds items to a handler on a worker thread, and the message pump that a
 * thread can run while it waits. The fixture's handler records an item, signals progress and, on
 * Blocker, holds the worker until the test sets unblock, so a test can fill the queue while
 * nothing is taken from it. The vector of handled items has no lock, so the tests compare it after
 * Stop has returned.
 */
#include "dtmbaselibrary/foundation/WorkerQueue.h"

#include "platform/window/Window.h"
#include "tests/support/foundation/LogCapture.h"

#include <thread>

namespace {

using testing::ElementsAre;
using Threading::Wait;

// Patience bounds waits that should succeed early. Moment is spent in full where nothing is
// expected to happen, so it is short.
constexpr DWORD Patience = 10'000;
constexpr DWORD Moment = 50;

// The window belongs to the thread that constructs it, so messages arrive only while that thread
// pumps or waits with a pump.
class Listener final : public win::Window {
public:
    Listener() { Create({}); }

    std::vector<UINT> received;

private:
    std::optional<LRESULT> OnMessage(const win::Message& message) override
    {
        received.push_back(message.id);
        return std::nullopt;
    }
};

class WorkerQueue : public testing::Test {
protected:
    static constexpr int Blocker = 0;

    void Start()
    {
        queue.Start([this](int item) {
            handled.push_back(item);
            // Progress is set before the wait, so StartAndBlock returns once the worker has taken
            // Blocker off the queue.
            progress.Set();
            if (item == Blocker)
                unblock.Wait();
        });
    }

    void StartAndBlock()
    {
        Start();
        queue.Enqueue(Blocker);
        ASSERT_TRUE(progress.Wait(Patience));
    }

    // The queue is declared last and destroyed first, because its handler uses the events and the
    // vector.
    win::Event progress, unblock;
    std::vector<int> handled;
    Threading::CWorkerQueue<int> queue;
};

TEST_F(WorkerQueue, StopRunsWhatIsLeftInOrderAndTheQueueCanStartAgain)
{
    EXPECT_FALSE(queue.Enqueue(9));
    StartAndBlock();
    Start();
    for (const int item : {1, 2, 3, 4})
        EXPECT_TRUE(queue.Enqueue(item));
    EXPECT_EQ(queue.RemoveIf([](int item) { return item % 2 == 0; }), 2U);
    queue.SetAccepting(false);
    EXPECT_FALSE(queue.Enqueue(9));
    // Stop has to run 1 and 3 in spite of this pause and the refusal of new items; 2 and 4 were
    // removed above.
    queue.Pause();
    unblock.Set();
    queue.Stop(Wait::Blocking);
    EXPECT_FALSE(queue.Enqueue(9));

    Start();
    // Accepted again, so a new start also undoes SetAccepting(false).
    EXPECT_TRUE(queue.Enqueue(5));
    queue.Stop(Wait::Blocking);
    EXPECT_THAT(handled, ElementsAre(Blocker, 1, 3, 5));
}

TEST_F(WorkerQueue, AQueueThatItsOwnHandlerStoppedStartsAgain)
{
    queue.Start([this](int item) {
        handled.push_back(item);
        // The worker stops its own queue here. A wait for its own end would never return, and
        // progress would stay unset.
        queue.Stop(Wait::Blocking);
        progress.Set();
    });
    queue.Enqueue(1);
    ASSERT_TRUE(progress.Wait(Patience));
    Start();
    EXPECT_TRUE(queue.Enqueue(2));
    queue.Stop(Wait::Blocking);
    EXPECT_THAT(handled, ElementsAre(1, 2));
}

TEST_F(WorkerQueue, AHandlerThatStopsItsQueueMayStartItAgainWithAnotherHandler)
{
    queue.Start([this](int item) {
        handled.push_back(-item);
        queue.Stop(Wait::Blocking);
        queue.Enqueue(9); // refused
        Start();
    });
    EXPECT_TRUE(queue.Enqueue(1));
    EXPECT_TRUE(queue.Enqueue(2));
    ASSERT_TRUE(progress.Wait(Patience));
    EXPECT_TRUE(queue.Enqueue(3));
    EXPECT_TRUE(progress.Wait(Patience));
    queue.Stop(Wait::Blocking);
    // Item 1 reaches the first handler and gives -1. Item 2 was queued under it but runs after the
    // restart, so it is recorded as 2, not -2.
    EXPECT_THAT(handled, ElementsAre(-1, 2, 3));
}

TEST_F(WorkerQueue, AStopThatWaitsForTheWorkerEndsWhenTheWorkerStartsTheQueueAgain)
{
    win::Event stopped, othersStop;
    queue.Start([&](int) {
        queue.Stop(Wait::Blocking);
        stopped.Set();
        Sleep(Moment); // the other thread begins to wait meanwhile
        Start();
    });
    queue.Enqueue(1);
    ASSERT_TRUE(stopped.Wait(Patience));
    std::jthread other([&] {
        queue.Stop(Wait::Blocking);
        othersStop.Set();
    });
    EXPECT_TRUE(othersStop.Wait(Patience));
    // Ends the restarted run while the events captured by reference still exist.
    queue.Stop(Wait::Blocking);
}

TEST_F(WorkerQueue, APauseHoldsUntilResumeOrUntilAnItemEntersTheEmptyQueue)
{
    StartAndBlock();
    queue.Enqueue(1);
    queue.PauseAndWait(); // gives up on the blocked handler
    unblock.Set();
    // The queue still holds 1, so this item does not lift the pause.
    queue.Enqueue(Blocker);
    EXPECT_FALSE(progress.Wait(Moment));

    queue.RemoveIf([](int item) { return item == Blocker; });
    queue.Resume();
    EXPECT_TRUE(progress.Wait(Patience));

    queue.PauseAndWait();
    // Item 1 has run and the queue is empty, so this item ends the pause without Resume.
    queue.Enqueue(2);
    EXPECT_TRUE(progress.Wait(Patience));
}

TEST_F(WorkerQueue, APumpingStopServesAWorkerThatCallsIntoTheStoppingThread)
{
    const Listener listener;
    APTTYPE apartment = APTTYPE_MTA;
    queue.Start([&](int) {
        APTTYPEQUALIFIER qualifier;
        CoGetApartmentType(&apartment, &qualifier);
        // Blocks the worker until the thread inside Stop dispatches the message. By then the queue
        // refuses items, so false is recorded.
        SendMessageW(listener.Hwnd(), WM_USER, 0, 0);
        handled.push_back(queue.Enqueue(2));
    });
    queue.Enqueue(1);
    queue.Stop(Wait::PumpingMessages);
    EXPECT_EQ(apartment, APTTYPE_STA);
    EXPECT_THAT(handled, ElementsAre(false));
}

TEST_F(WorkerQueue, AHandlerMayThrowOrDestroyItsQueue)
{
    const LogCapture log;
    auto owned = std::make_unique<Threading::CWorkerQueue<bool>>();
    owned->Start([&](bool destroy) {
        if (!destroy)
            throw std::runtime_error("from the handler");
        // Holds the worker until both items are queued, because the test thread must not use the
        // queue after the reset.
        unblock.Wait();
        owned.reset();
        progress.Set();
    });
    owned->Enqueue(false);
    owned->Enqueue(true);
    unblock.Set();
    EXPECT_TRUE(progress.Wait(Patience));
    EXPECT_EQ(log.Count(LogLevel::Error, L"from the handler"), 1U);
    while (com::IsModuleLocked())
        Sleep(1);
}

TEST(MessagePump, DropsUserInputAndKeepsTheRequestToQuit)
{
    Listener listener;
    PumpMessages();
    listener.received.clear();
    // These sit on the borders of the dropped ranges: 0x108 is dropped and 0x109 kept, 0x1FF is
    // kept and WM_MOUSEMOVE, 0x200, dropped.
    for (const UINT message : {WM_KEYDOWN, 0x108, 0x109, 0x1FF, WM_MOUSEMOVE, WM_MOUSEWHEEL, 0x8064})
        PostMessageW(listener.Hwnd(), message, 0, 0);
    PostQuitMessage(3);

    const win::Event never;
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(WaitWithMessagePump(never.Get(), Moment));
    // Half the time is enough, since the tick count advances in coarse steps.
    EXPECT_GE(GetTickCount64() - start, Moment / 2);
    EXPECT_THAT(listener.received, ElementsAre(0x109, 0x1FF, 0x8064));

    MSG quit{};
    // Taking the quit message out also keeps it from later tests on this thread.
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(quit.message, UINT{WM_QUIT});
    EXPECT_EQ(quit.wParam, 3U);
}

TEST(MessagePump, AWaitForAllDispatchesMeanwhileAndNeedsNoMessageToEnd)
{
    const Listener listener;
    const win::Event first(win::Event::Kind::ManualReset), second(win::Event::Kind::ManualReset);
    const HANDLE both[] = {first.Get(), second.Get()};
    first.Set();
    PostMessageW(listener.Hwnd(), WM_USER, 0, 0);
    EXPECT_EQ(WaitWithMessagePump(both, true, Moment), DWORD{WAIT_TIMEOUT});
    EXPECT_THAT(listener.received, testing::Contains(WM_USER));

    second.Set();
    // Empties the message queue, so the next wait can end only through the two events.
    PumpMessages();
    EXPECT_EQ(WaitWithMessagePump(both, true, Moment), WAIT_OBJECT_0);
}

} // namespace
