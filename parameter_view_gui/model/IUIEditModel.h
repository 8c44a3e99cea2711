#pragma once

#include "parameter_view_gui/model/IInternalUpdateUI.h"
#include "parameter_view_gui/model/IUIController.h"

#include <unknwn.h>

namespace gui {

// What a page shows, and what becomes of the user's actions.
class IUIEditModel : public IInternalUpdateUI {
public:
    virtual void Initialize(IUIController& controller, IUnknown* dtm, const std::wstring& invokeId) = 0;
    // Reads the layout, once in the page's life: the DTM drops the edits that it keeps whenever its layout is read.
    virtual void Start() = 0;
    // Builds the views and fills the areas of the page's window, which may be made anew, from what the page holds.
    virtual void FillWindow() = 0;
    virtual void ReleaseServices() = 0;

    virtual bool Dispatch(CUIEventBase& event) = 0;
    virtual bool IsEditAllowed() const = 0;

    virtual bool CanRelease() const { return true; }
    virtual void ShowHelp(int /*source*/, DWORD /*helpContextId*/) {}
    virtual void OnViewStateChanged(unsigned) {}
};

} // namespace gui
