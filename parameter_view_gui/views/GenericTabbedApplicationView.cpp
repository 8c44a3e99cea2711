#include "parameter_view_gui/views/GenericTabbedApplicationView.h"

#include "parameter_view_gui/views/ViewDialogs.h"
#include "platform/window/Geometry.h"

#include <algorithm>

namespace gui {

CGenericTabbedApplicationView::CGenericTabbedApplicationView(HWND parent, const ViewIdentity& identity,
                                                             IUIContext& controller)
    : CViewDialog(IDD_TABBED_VIEW, parent, identity, controller)
{
    FitTabs();
}

int CGenericTabbedApplicationView::AddPage(const std::wstring& label, std::unique_ptr<IApplicationView> page)
{
    return m_tabs.AddPage(label, std::move(page));
}

ViewState CGenericTabbedApplicationView::GetState() const
{
    ViewState worst = ViewState::Normal;
    for (const auto& page : m_tabs.AllPages())
        worst = std::max(worst, page->GetState());
    return worst;
}

void CGenericTabbedApplicationView::Activate()
{
    m_active = true;
    if (IApplicationView* page = m_tabs.CurrentPage())
        ActivatePage(*page);
}

void CGenericTabbedApplicationView::Deactivate()
{
    m_active = false;
    if (IApplicationView* page = m_tabs.CurrentPage())
        page->Deactivate();
}

void CGenericTabbedApplicationView::UpdateData(const std::wstring& dataSet)
{
    if (IApplicationView* page = m_tabs.CurrentPage())
        page->UpdateData(dataSet);
}

void CGenericTabbedApplicationView::UpdateUI(long kind, const std::wstring& document)
{
    if (IApplicationView* page = m_tabs.CurrentPage())
        page->UpdateUI(kind, document);
}

void CGenericTabbedApplicationView::UpdateEnabled()
{
    for (const auto& page : m_tabs.AllPages())
        page->UpdateEnabled();
}

std::wstring CGenericTabbedApplicationView::GetControlList() const
{
    const IApplicationView* page = m_tabs.CurrentPage();
    return page ? page->GetControlList() : std::wstring();
}

std::optional<LRESULT> CGenericTabbedApplicationView::OnMessage(const win::Message& message)
{
    switch (message.id) {
    case WM_SIZE: FitTabs(); return 0;
    case WM_ERASEBKGND: return TRUE;
    default: return CViewDialog::OnMessage(message);
    }
}

void CGenericTabbedApplicationView::OnTabChanged(IApplicationView& newPage, IApplicationView& oldPage)
{
    oldPage.Deactivate();
    ActivatePage(newPage);
}

// The event makes the edit model send the data set, which the page has missed while it was hidden.
void CGenericTabbedApplicationView::ActivatePage(IApplicationView& page)
{
    page.Activate();
    CViewActivatedEvent event(page.GetViewId());
    Controller().HandleEvent(event);
}

void CGenericTabbedApplicationView::FitTabs() const
{
    win::SetBounds(m_tabs.Hwnd(), win::ClientRect(Hwnd()));
}

} // namespace gui
