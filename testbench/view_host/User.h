#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What a user sees and does on a page. The keys and clicks are the system's own input, which goes to the foreground
// window, so a test program that uses them must run alone. Each action pumps until its input has been handled.
namespace testbench::user {

// The visible windows of that class below a window, in tab order.
std::vector<HWND> FindAll(HWND root, const std::wstring& className);
// These throw when there is no such window.
HWND Find(HWND root, const std::wstring& className);
HWND Button(HWND root, const std::wstring& text);
HWND Field(HWND root, const std::wstring& label); // the first window after the label that Tab can reach
HWND StateIcon(HWND root, const std::wstring& label);

bool CanEdit(HWND field);
std::wstring StatusText(HWND root, int pane);
// Of the resource library's icons; 0 for none of them.
int IconNumber(HICON icon);
int StateIconNumber(HWND root, const std::wstring& label);
int StatusIconNumber(HWND root, int pane);

void Press(WORD key, WORD modifier = 0);
void Type(const std::wstring& text);
void Click(HWND window);
void Click(HWND window, POINT point);
void Drag(HWND window, POINT from, POINT to);
void Hover(HWND window, POINT point);
// Clicks into a text or address field and types over what is there. The focus stays in the field.
void Overwrite(HWND field, const std::wstring& text);

} // namespace testbench::user
