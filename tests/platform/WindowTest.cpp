/*
 * Sends messages to real windows whose handlers close the window, throw, or destroy their own
 * object. Probe passes WM_USER to a function that the test supplies and notes creation and the
 * final message in a list, from which the test reads their order.
 */
#include "platform/window/Window.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

class Probe final : public win::Window {
public:
    std::function<std::optional<LRESULT>()> onUserMessage;
    std::vector<std::string>* events = nullptr;

private:
    std::optional<LRESULT> OnMessage(const win::Message& message) override
    {
        if (message.id == WM_CREATE && events)
            events->push_back("create");
        // Calls a copy, because the handler may destroy this Probe, and onUserMessage with it,
        // while it runs.
        return message.id == WM_USER ? std::function(onUserMessage)() : std::nullopt;
    }

    void OnFinalMessage() override
    {
        if (events)
            events->push_back("final");
    }
};

TEST(Window, TheFinalMessageWaitsForTheOutermostHandler)
{
    std::vector<std::string> events;
    Probe window;
    window.events = &events;
    window.onUserMessage = [&] {
        // Destroys the window inside its own handler: the handle is cleared at once, but the final
        // message waits until the handler has returned its 7.
        SendMessageW(window.Hwnd(), WM_CLOSE, 0, 0);
        events.push_back(window.Hwnd() ? "handle kept" : "handle cleared");
        return 7;
    };
    window.Create({});
    EXPECT_TRUE(com::IsModuleLocked());

    EXPECT_EQ(SendMessageW(window.Hwnd(), WM_USER, 0, 0), 7);
    EXPECT_THAT(events, testing::ElementsAre("create", "handle cleared", "final"));
    EXPECT_FALSE(com::IsModuleLocked());
}

TEST(Window, AHandlerMayThrowOrDestroyItsObject)
{
    auto window = std::make_unique<Probe>();
    window->Create({});
    const HWND handle = window->Hwnd();

    window->onUserMessage = []() -> LRESULT { throw 1; };
    // The exception stops at the window procedure, and the sender gets 0.
    EXPECT_EQ(SendMessageW(handle, WM_USER, 0, 0), 0);

    window->onUserMessage = [&] {
        window.reset();
        return std::nullopt;
    };
    SendMessageW(handle, WM_USER, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(com::IsModuleLocked());
}

TEST(Window, ASubclassedWindowOutlivesItsListener)
{
    Probe owner;
    owner.onUserMessage = [] { return 1; };
    owner.Create({.className = L"STATIC"});
    {
        Probe listener;
        listener.onUserMessage = [] { return 2; };
        listener.Subclass(owner.Hwnd());
        EXPECT_EQ(SendMessageW(owner.Hwnd(), WM_USER, 0, 0), 2);
    }
    // With the listener gone, messages reach the owner's handler again.
    EXPECT_EQ(SendMessageW(owner.Hwnd(), WM_USER, 0, 0), 1);
}

} // namespace
