#pragma once

#include <windows.h>

#include <string>

// For a window that doesn't exist, all of these do nothing and return nothing.
namespace win {

std::wstring GetText(HWND window);
void SetText(HWND window, const std::wstring& text);
void SetFont(HWND window, HFONT font);

bool HasStyle(HWND window, DWORD style);
void AddStyle(HWND window, DWORD style);

// True when the keyboard focus is on the window or on one below it.
bool ContainsFocus(HWND window);

// For an input window that takes what was typed into it only when it loses the focus: it takes it at this message,
// keeping the focus, and answers TRUE. Any other window answers 0.
UINT TakeInputMessage();
// Sends TakeInputMessage to the window below the root that has the focus, and then to each window above it up to the
// root, until one answers TRUE. It works whether or not the focus could move, as in a disabled or minimised window.
void TakeFocusedInput(HWND root);

} // namespace win
