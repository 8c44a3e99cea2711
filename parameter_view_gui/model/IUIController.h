#pragma once

#include "parameter_view_gui/model/UIEvents.h"
#include "parameter_view_gui/text/ITextResource.h"

#include <windows.h>

#include <memory>

namespace gui {

class IActionArea;
class IApplicationView;
class IIdentificationArea;
class INavigationArea;
class IStatusArea;
class IToolbarArea;

constexpr unsigned NoView = static_cast<unsigned>(-1);

// A request for help comes from a view, by its id, or from one of these.
constexpr int ActionAreaHelpSource = -1;
constexpr int NavigationAreaHelpSource = -2;

// All that a control, a view or an area needs of its page.
//
// During any call that reaches the DTM, the frame may close and release the page. Its windows are then gone, but its
// objects, the views and controls among them, live until the running handlers have returned (see win::HandlerScope).
class IUIContext {
public:
    virtual ~IUIContext() = default;

    // True when the event was handled.
    virtual bool HandleEvent(CUIEventBase& event) = 0;
    virtual bool IsEditAllowed() const = 0;
    virtual const ITextResource& GetTextProvider() const = 0;
    virtual void ShowHelp(int source, DWORD helpContextId) = 0;
    virtual void OnViewStateChanged(unsigned viewId) = 0;
};

// The hub of a page: it owns the views, shows one at a time, and knows the areas and the user's permissions.
class IUIController : public IUIContext {
public:
    virtual void LoadLayout(const std::wstring& layout) = 0;

    // When the id is taken, the answer is false and the view stays the caller's.
    virtual bool AddView(unsigned viewId, std::unique_ptr<IApplicationView>&& view) = 0;
    virtual void RemoveView(unsigned viewId) = 0;
    virtual void RemoveAllViews() = 0;
    virtual IApplicationView* FindView(unsigned viewId) const = 0;
    virtual void ShowView(unsigned viewId) = 0;
    virtual unsigned GetCurrentViewId() const = 0;
    virtual void UpdateView(unsigned viewId, const std::wstring& dataSet) = 0;
    // Whether notifications reach every view, or only the current one.
    virtual void SetUpdateAllViews(bool all) = 0;

    virtual IIdentificationArea& GetIdentificationArea() = 0;
    virtual IActionArea& GetActionArea() = 0;
    virtual IStatusArea& GetStatusArea() = 0;
    virtual IToolbarArea& GetToolbarArea() = 0;
    virtual INavigationArea& GetNavigationArea() = 0;

    virtual void HideActionArea(bool hide) = 0;
    virtual void HideToolbar(bool hide) = 0;
    virtual void HideNavigation(bool hide) = 0;
    virtual bool IsNavigationHidden() const = 0;
    // Where the bar is when the page has started. A proportion other than 0 takes precedence.
    virtual void SetSplitterPosition(int pixels) = 0;
    virtual void SetSplitterProportion(double proportion) = 0;

    // Whether the DTM granted this page the lock, which it needs to edit.
    virtual bool IsDataSetLocked() const = 0;
    virtual bool IsPrivateDialogEnabled() const = 0;
    virtual const std::wstring& GetUserLevel() const = 0;
};

} // namespace gui
