#pragma once

#include "platform/window/Window.h"

namespace win {

// For an edit field's handler: carries out the WM_COMMAND of a standard Edit menu. False for any other message.
bool RunEditCommand(HWND edit, const Message& message);

} // namespace win
