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

} // namespace win
