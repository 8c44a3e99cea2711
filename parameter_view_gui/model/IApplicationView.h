#pragma once

#include <windows.h>

#include <string>

namespace gui {

// The worst state among a view's controls.
enum class ViewState { Normal = 0, NotAvailable = 1, Refreshing = 2, Modified = 3, Error = 4 };

// One page of the parameter dialog. Its window is created hidden and goes with the object.
class IApplicationView {
public:
    virtual ~IApplicationView() = default;

    virtual unsigned GetViewId() const = 0;
    virtual HWND GetHwnd() const = 0;
    virtual ViewState GetState() const = 0;

    // Only an active view shows tooltips.
    virtual bool IsActive() const = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;

    // Takes the complete data set.
    virtual void UpdateData(const std::wstring& dataSet) = 0;
    virtual void UpdateUI(long kind, const std::wstring& document) = 0;
    virtual void UpdateEnabled() = 0;

    // A ListOfControls document with the tag of each control.
    virtual std::wstring GetControlList() const = 0;
};

} // namespace gui
