#pragma once

#include "platform/window/Window.h"

#include <functional>
#include <utility>

namespace win {

// A window as a member of an object that has several. Declare it behind whatever its handler uses.
class ChildWindow final : public Window {
public:
    using Handler = std::function<std::optional<LRESULT>(const Message&)>;

    explicit ChildWindow(Handler handler = {}) : m_handler(std::move(handler)) {}

    using Window::DefaultProcessing;

private:
    std::optional<LRESULT> OnMessage(const Message& message) override
    {
        return m_handler ? m_handler(message) : std::nullopt;
    }

    Handler m_handler;
};

} // namespace win
