#pragma once

#include "parameter_view_gui/model/IApplicationView.h"
#include "platform/window/Gdi.h"
#include "platform/window/Window.h"

#include <memory>
#include <vector>

namespace gui {

class ITabChangedHandler {
public:
    // Only when the user has changed the tab.
    virtual void OnTabChanged(IApplicationView& newPage, IApplicationView& oldPage) = 0;

protected:
    ~ITabChangedHandler() = default;
};

// A tab control that owns its pages and shows one at a time. Their windows are its siblings.
class CTabbedControl final : public win::Window {
public:
    using Pages = std::vector<std::unique_ptr<IApplicationView>>;

    // The parent must reflect notifications.
    CTabbedControl(HWND parent, ITabChangedHandler& handler, DWORD tabStyle = 0);
    ~CTabbedControl() override;

    // Returns the page's index. The first page is selected.
    int AddPage(std::wstring label, std::unique_ptr<IApplicationView> page);
    // Ignores an index that has no page.
    void SelectPage(int index);

    const Pages& AllPages() const { return m_pages; }
    // Null without pages.
    IApplicationView* CurrentPage() const { return m_currentPage; }

private:
    std::optional<LRESULT> OnMessage(const win::Message& message) override;
    void OnSelectionChanged();
    RECT DisplayArea() const;
    void PlaceCurrentPage() const;

    ITabChangedHandler& m_handler;
    win::Font m_font;
    Pages m_pages;
    IApplicationView* m_currentPage = nullptr;
};

} // namespace gui
