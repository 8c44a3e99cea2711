#pragma once

#include "platform/window/Window.h"

namespace gui {

// Paints an etched line across the middle of its window.
class CSeparator final : public win::Window {
private:
    std::optional<LRESULT> OnMessage(const win::Message& message) override;
    void Paint(HDC dc) const;
};

} // namespace gui
