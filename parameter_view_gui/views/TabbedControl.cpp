#include "parameter_view_gui/views/TabbedControl.h"

#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"
#include "platform/window/Reflection.h"

#include <algorithm>
#include <commctrl.h>
#include <utility>

namespace gui {
namespace {

constexpr int PageMargin = 3;
constexpr int GapToTabs = 5;
// In tenths of a degree.
constexpr LONG Upwards = 900;
constexpr LONG Downwards = 2700;

win::Font CreateTabFont(DWORD tabStyle)
{
    // Without the last field, which older versions of Windows refuse.
    NONCLIENTMETRICSW metrics{.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth)};
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    LOGFONTW& font = metrics.lfMessageFont;
    if (tabStyle & TCS_VERTICAL)
        font.lfEscapement = font.lfOrientation = (tabStyle & TCS_RIGHT) ? Downwards : Upwards;
    return win::Font(CreateFontIndirectW(&font));
}

} // namespace

CTabbedControl::CTabbedControl(HWND parent, ITabChangedHandler& handler, DWORD tabStyle)
    : m_handler(handler), m_font(CreateTabFont(tabStyle))
{
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES};
    InitCommonControlsEx(&classes);
    Create({.className = WC_TABCONTROLW,
            .parent = parent,
            .style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | tabStyle});
    win::SetFont(Hwnd(), m_font.get());
}

// The window must go before its font, and must not place a page that has gone.
CTabbedControl::~CTabbedControl()
{
    m_currentPage = nullptr;
    Destroy();
}

int CTabbedControl::AddPage(std::wstring label, std::unique_ptr<IApplicationView> page)
{
    EnableWindow(page->GetHwnd(), FALSE);
    ShowWindow(page->GetHwnd(), SW_HIDE);
    const auto index = static_cast<int>(m_pages.size());
    m_pages.push_back(std::move(page));

    const TCITEMW tab{.mask = TCIF_TEXT, .pszText = label.data()};
    SendMessageW(Hwnd(), TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&tab));
    if (index == 0)
        SelectPage(index);
    return index;
}

void CTabbedControl::SelectPage(int index)
{
    if (index < 0 || std::cmp_greater_equal(index, m_pages.size()) || m_pages[index].get() == m_currentPage)
        return;
    const HWND oldPage = m_currentPage ? m_currentPage->GetHwnd() : nullptr;
    const bool hadFocus = win::ContainsFocus(oldPage);
    EnableWindow(oldPage, FALSE);
    ShowWindow(oldPage, SW_HIDE);

    m_currentPage = m_pages[index].get();
    const HWND newPage = m_currentPage->GetHwnd();
    if (TabCtrl_GetCurSel(Hwnd()) != index)
        SendMessageW(Hwnd(), TCM_SETCURSEL, index, 0);
    EnableWindow(newPage, TRUE);
    PlaceCurrentPage();
    ShowWindow(newPage, SW_SHOW);
    if (hadFocus) {
        const HWND firstStop = GetNextDlgTabItem(newPage, nullptr, FALSE);
        SetFocus(win::HasStyle(firstStop, WS_TABSTOP) ? firstStop : Hwnd());
    }
}

std::optional<LRESULT> CTabbedControl::OnMessage(const win::Message& message)
{
    if (win::IsReflectedNotification(message, TCN_SELCHANGE)) {
        OnSelectionChanged();
        return 0;
    }
    if (message.id != WM_WINDOWPOSCHANGED)
        return std::nullopt;
    // The rows of tabs are known only afterwards.
    const LRESULT result = DefaultProcessing(message);
    PlaceCurrentPage();
    return result;
}

void CTabbedControl::OnSelectionChanged()
{
    IApplicationView* const oldPage = m_currentPage;
    SelectPage(TabCtrl_GetCurSel(Hwnd()));
    if (oldPage && m_currentPage != oldPage)
        m_handler.OnTabChanged(*m_currentPage, *oldPage);
}

RECT CTabbedControl::DisplayArea() const
{
    RECT tab{};
    SendMessageW(Hwnd(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    const bool vertical = win::HasStyle(Hwnd(), TCS_VERTICAL);
    const int tabs = TabCtrl_GetRowCount(Hwnd()) * (vertical ? win::Width(tab) : win::Height(tab));
    const int room = tabs + GapToTabs - PageMargin;

    RECT area = win::BoundsInParent(Hwnd());
    InflateRect(&area, -PageMargin, -PageMargin);
    if (win::HasStyle(Hwnd(), vertical ? TCS_RIGHT : TCS_BOTTOM))
        (vertical ? area.right : area.bottom) -= room;
    else
        (vertical ? area.left : area.top) += room;
    return area;
}

void CTabbedControl::PlaceCurrentPage() const
{
    const RECT client = win::ClientRect(Hwnd());
    const HWND page = m_currentPage ? m_currentPage->GetHwnd() : nullptr;
    if (!page || IsRectEmpty(&client))
        return;
    const RECT area = DisplayArea();
    SetWindowPos(page, Hwnd(), area.left, area.top, std::max(win::Width(area), 0L), std::max(win::Height(area), 0L),
                 SWP_NOACTIVATE);
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

} // namespace gui
