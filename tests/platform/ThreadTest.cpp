/*
 * Checks that a running win::Thread keeps the module locked and its captures alive, and that an
 * exception ends both.
 */
#include "platform/threading/Thread.h"

#include "platform/com/Module.h"
#include "platform/threading/Event.h"

namespace {

TEST(Thread, HoldsTheModuleAndItsBodyUntilItEndsEvenByThrowing)
{
    const win::Event proceed;
    auto used = std::make_shared<int>();
    // The lambda takes over the pointer, so this expires when the thread's body is destroyed.
    const std::weak_ptr<int> observed = used;
    const win::Thread thread = win::Thread::Start([&proceed, used = std::move(used)] {
        proceed.Wait();
        throw 1;
    });
    ASSERT_TRUE(thread);
    EXPECT_TRUE(com::IsModuleLocked());
    EXPECT_FALSE(observed.expired());

    proceed.Set();
    thread.Join();
    EXPECT_FALSE(com::IsModuleLocked());
    EXPECT_TRUE(observed.expired());
}

} // namespace
