#pragma once

#include "parameter_view_gui/controls/ILayoutItem.h"
#include "platform/xml/Node.h"

#include <string>

namespace gui {

// A view takes the largest state of its controls.
enum class ControlState { Normal = 0, Modified = 1, Refreshing = 2, NotAvailable = 3, Error = 4 };

// One input or display element of a view. Its windows are children of the view's window and go with the object.
class IFdtControl : public ILayoutItem {
public:
    // Both do nothing in a control that is attached to the windows of a dialog.
    virtual void Create() = 0;
    virtual void DestroyWindows() = 0;

    // The name of its element in the layout description.
    virtual std::wstring GetTypeName() const = 0;
    virtual int GetControlId() const = 0;
    // Links it to its ControlData element in the data set.
    virtual const std::wstring& GetTag() const = 0;
    virtual ControlState GetState() const = 0;
    virtual bool IsEditable() const = 0;

    virtual void SetLabel(const std::wstring& label) = 0;
    virtual void SetViewId(unsigned viewId) = 0;

    // Raises no events. An attribute that doesn't convert ends the update there, in most controls with an exception.
    virtual void Update(const xml::Node& controlData) = 0;
    virtual void UpdateEnabled() = 0;
};

} // namespace gui
