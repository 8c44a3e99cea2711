/*
 * Checks that work handed to the decouplers runs apart from the caller: close requests and a
 * shutdown later, through the message loop of the owner's thread, and invoked work on another
 * thread. MessageDecouplerTest is the owner itself and records what it hears in order of arrival.
 */
#include "dtmbaselibrary/core/InvokeDecoupler.h"
#include "dtmbaselibrary/core/MessageDecoupler.h"

#include "testbench/frame/MessageLoop.h"
#include "tests/support/foundation/LogCapture.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using testbench::PumpPending;
using testbench::PumpUntil;
using testing::ElementsAre;
using testing::IsEmpty;

class MessageDecouplerTest : public testing::Test, public IDecoupledMessages {
protected:
    MessageDecouplerTest() { decoupler->Create(*this); }

    void OnDecoupledMessage(UINT message, const std::wstring& text) override
    {
        EXPECT_EQ(message, CloseRequestMessage);
        // Dispatches further messages while this request is still being handled. The text is
        // recorded only afterwards, so a shutdown that got through would stand before it.
        if (text == L"pumping")
            PumpPending();
        heard.push_back(text);
    }

    void OnDecouplerDestroyed() override
    {
        heard.emplace_back(L"destroyed");
        EXPECT_FALSE(decoupler->PostShutdown() || decoupler->PostCloseRequest(L"too late"));
        // The owner may destroy the decoupler from inside its own notification, so the decoupler
        // must not use its members once this call returns.
        decoupler.reset();
    }

    std::unique_ptr<CMessageDecoupler> decoupler = std::make_unique<CMessageDecoupler>();
    std::vector<std::wstring> heard;
};

TEST_F(MessageDecouplerTest, PostsOfAnyThreadArriveInOrderWhenTheOwnersThreadDispatches)
{
    std::thread([&] {
        EXPECT_TRUE(decoupler->PostCloseRequest(L"A") && decoupler->PostCloseRequest(L"B"));
        // The second shutdown is accepted too but has no further effect: "destroyed" is heard
        // once.
        EXPECT_TRUE(decoupler->PostShutdown() && decoupler->PostShutdown());
        decoupler->PostCloseRequest(L"behind the shutdown");
    }).join();
    EXPECT_THAT(heard, IsEmpty());

    PumpPending();
    EXPECT_THAT(heard, ElementsAre(L"A", L"B", L"destroyed"));
}

TEST_F(MessageDecouplerTest, AShutdownInsideACloseRequestWaitsForItToReturn)
{
    decoupler->PostCloseRequest(L"pumping");
    decoupler->PostShutdown();
    PumpPending();
    EXPECT_THAT(heard, ElementsAre(L"pumping", L"destroyed"));
}

TEST_F(MessageDecouplerTest, AnotherProgramsRequestToCloseEveryWindowEndsNothing)
{
    // By default a window destroys itself on WM_CLOSE. The non-zero result of PostMessageW also
    // keeps the enumeration going.
    EnumThreadWindows(
        GetCurrentThreadId(), [](HWND window, LPARAM) WINAPI { return PostMessageW(window, WM_CLOSE, 0, 0); }, 0);
    decoupler->PostCloseRequest(L"still there");
    PumpPending();
    EXPECT_THAT(heard, ElementsAre(L"still there"));
}

TEST_F(MessageDecouplerTest, DestroyingItTellsTheOwnerNothing)
{
    decoupler->PostShutdown();
    decoupler.reset();
    PumpPending();
    EXPECT_THAT(heard, IsEmpty());
}

TEST(InvokeDecoupler, WorkRunsInItsOwnApartmentAndIsDestroyedAlsoWhenItThrows)
{
    const LogCapture log;
    auto owned = std::make_shared<int>();
    const std::weak_ptr<int> watched = owned;
    std::atomic<DWORD> thread = GetCurrentThreadId();
    std::atomic<HRESULT> apartment = E_FAIL;

    // The work takes over the last strong reference, so watched expires only when the work itself
    // is destroyed.
    EXPECT_TRUE(CInvokeDecoupler::Invoke([&, owned = std::move(owned)] {
        thread = GetCurrentThreadId();
        // Asking for the multithreaded model fails with RPC_E_CHANGED_MODE on a thread that is
        // already in a single-threaded apartment.
        apartment = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        throw std::runtime_error("work failed");
    }));

    ASSERT_TRUE(PumpUntil([&] { return watched.expired(); }));
    EXPECT_NE(thread, GetCurrentThreadId());
    EXPECT_EQ(apartment, RPC_E_CHANGED_MODE);
    EXPECT_EQ(log.Count(LogLevel::Error, L"work failed"), 1U);
    EXPECT_FALSE(CInvokeDecoupler::Invoke(nullptr));
}

} // namespace
