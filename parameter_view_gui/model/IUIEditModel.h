#pragma once

#include "parameter_view_gui/model/IInternalUpdateUI.h"
#include "parameter_view_gui/model/IUIController.h"

#include <unknwn.h>

namespace gui {

// What a page shows, and what becomes of the user's actions.
class IUIEditModel : public IInternalUpdateUI {
public:
    virtual void Initialize(IUIController& controller, IUnknown* dtm, const std::wstring& invokeId) = 0;
    virtual void Start() = 0;
    virtual void ReleaseServices() = 0;

    virtual bool Dispatch(CUIEventBase& event) = 0;
    virtual bool IsEditAllowed() const = 0;

    virtual bool CanRelease() const { return true; }
    virtual void ShowHelp(int /*source*/, DWORD /*helpContextId*/) {}
    virtual void OnViewStateChanged(unsigned) {}
};

} // namespace gui
