#pragma once

#include "platform/window/Window.h"

#include <olectl.h>

namespace win {

// For the end of a parent's OnMessage: sends a child's notification back to that child as its OCM_ message.
// No value when the message is none of a child's, or a question for colours that the child leaves unanswered.
std::optional<LRESULT> ReflectToChild(HWND parent, const Message& message);

// For the child: whether the message is its own WM_COMMAND with that notification code, or its WM_NOTIFY.
bool IsReflectedCommand(const Message& message, WORD code);
bool IsReflectedNotification(const Message& message, UINT code);

} // namespace win
