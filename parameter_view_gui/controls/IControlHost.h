#pragma once

#include <windows.h>

#include <string>

namespace gui {

// What a control needs of the view that holds it.
class IControlHost {
public:
    virtual HWND GetHwnd() const = 0;
    virtual void AddTooltip(HWND control, const std::wstring& text) = 0;
    virtual void RemoveTooltip(HWND control) = 0;
    virtual void OnControlStateChanged(int controlId) = 0;

protected:
    ~IControlHost() = default;
};

} // namespace gui
