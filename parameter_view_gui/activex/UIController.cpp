/*
 * Keeps the page's state, areas and views, and passes notifications and events between the DTM's
 * side, the edit model and the windows. AttachWindow builds the areas for a window and Shutdown
 * removes the views and hooks; m_window has a value only between the two and decides whether
 * events reach the edit model. The user level, the flags and the splitter settings outlast a
 * window.
 */
#include "parameter_view_gui/activex/UIController.h"

#include "parameter_view_gui/text/ValueConversions.h"
#include "parameter_view_gui/text/XmlFunctions.h"
#include "parameter_view_gui/views/LayoutDescriptionParser.h"
#include "platform/window/Geometry.h"
#include "platform/window/HandlerScope.h"

namespace gui {
namespace {

constexpr size_t NavigationSlot = 0;
constexpr size_t ViewSlot = 1;
constexpr size_t ActionSlot = 2;

} // namespace

CUIController::CUIController(const ITextResource& texts) : m_texts(texts) {}

CUIController::CUIController(HWND page, const ITextResource& texts) : CUIController(texts)
{
    AttachWindow(page);
}

void CUIController::AttachWindow(HWND page)
{
    if (m_window)
        Shutdown();
    // Built in a local first, so that m_areas keeps the earlier areas if this throws.
    auto areas = std::make_shared<PageAreas>(page, *this, m_texts);
    if (m_areas)
        win::HandlerScope::Retire(std::move(m_areas));
    m_areas = std::move(areas);
    // Carries the last reported flags over to the new status bar. An empty optional means that no
    // notification has given the flag yet, and the pane stays as it was built.
    if (m_communicating)
        m_areas->status.SetCommunicating(*m_communicating);
    if (m_modifiedInDevice)
        m_areas->status.SetModifiedInDevice(*m_modifiedInDevice);
    m_window.emplace();
    m_window->tabs.SetPane(NavigationSlot, m_areas->navigation.Hwnd());
    m_window->tabs.SetPane(ActionSlot, m_areas->actions.Hwnd());
}

void CUIController::SetUserLevel(const std::wstring& level)
{
    // The new level is stored before the views are told, as they may ask for it. An unchanged
    // level causes no refresh.
    if (std::exchange(m_userLevel, level) == level)
        return;
    for (IApplicationView* view : Views())
        view->UpdateEnabled();
}

void CUIController::PlaceSplitterBar()
{
    const int width = win::Width(win::ClientRect(m_areas->page));
    // A proportion other than 0 wins over the pixel position: 0.25 of a page 800 wide puts the bar
    // at 200. With neither set, the position is -1 and the bar stays where it is.
    const int position =
        m_splitterProportion != 0 ? static_cast<int>(m_splitterProportion * width) : m_splitterPosition;
    if (position >= 0)
        m_areas->splitter.SetPosition(position);
}

void CUIController::Shutdown()
{
    // Reset before the views go, so that events raised by their removal are stopped in
    // HandleEvent.
    m_window.reset();
    RemoveAllViews();
    m_currentViewId = NoView;
}

void CUIController::UpdateUI(UpdateKind kind, const std::wstring& document)
{
    // Read first, so that the edit model and the views find the new flags and user level when they
    // are updated.
    if (kind == UpdateKind::Status)
        ReadStatus(document);
    if (m_editModel)
        m_editModel->UpdateUI(kind, document);
    if (m_window)
        m_areas->status.UpdateUI(kind, document);
    // The raw pointers rely on RemoveView retiring a view rather than deleting it, since an update
    // may remove views during this walk.
    for (IApplicationView* view : Views()) {
        if (m_updateAllViews || view == FindView(m_currentViewId))
            view->UpdateUI(static_cast<long>(kind), document);
    }
}

void CUIController::ShowHelp(int source, DWORD helpContextId)
{
    if (m_editModel)
        m_editModel->ShowHelp(source, helpContextId);
}

void CUIController::OnViewStateChanged(unsigned viewId)
{
    if (m_window)
        m_areas->navigation.OnViewStateChanged(viewId);
    if (m_editModel)
        m_editModel->OnViewStateChanged(viewId);
}

void CUIController::LoadLayout(const std::wstring& layout)
{
    if (!layout.empty() && m_window && m_areas->splitter.Hwnd())
        CLayoutDescriptionParser(m_areas->splitter.Hwnd(), *this, m_areas->navigation).Parse(layout);
}

bool CUIController::AddView(unsigned viewId, std::unique_ptr<IApplicationView>&& view)
{
    // False for a null view or an id already in use. The existing view then stays, and try_emplace
    // leaves the argument unmoved, so the caller still owns the rejected one.
    return view && m_views.try_emplace(viewId, std::move(view)).second;
}

// One of the view's own controls may be what asked for this, so only its window goes at once.
void CUIController::RemoveView(unsigned viewId)
{
    // Out of the map before anything else is called, so a nested removal of the same id finds
    // nothing and returns.
    auto removed = m_views.extract(viewId);
    if (!removed)
        return;
    std::shared_ptr<IApplicationView> view = std::move(removed.mapped());
    if (view->GetHwnd() == m_areas->splitter.RightPane())
        SetShownWindow(nullptr);
    // A view that fails to deactivate must still lose its window.
    if (view->IsActive())
        com::Guard([&] { view->Deactivate(); });
    DestroyWindow(view->GetHwnd());
    win::HandlerScope::Retire(std::move(view));
}

void CUIController::RemoveAllViews()
{
    // Starts from the beginning each time, because removing one view may lead to the removal of
    // others and would invalidate a kept iterator.
    while (!m_views.empty())
        RemoveView(m_views.begin()->first);
}

IApplicationView* CUIController::FindView(unsigned viewId) const
{
    const auto found = m_views.find(viewId);
    return found == m_views.end() ? nullptr : found->second.get();
}

void CUIController::ShowView(unsigned viewId)
{
    // Views are made on demand: the request gives the edit model the chance to add one. The lookup
    // that follows, not the result of the event, decides whether there is a view to show.
    if (!FindView(viewId)) {
        CViewRequestEvent request(viewId);
        HandleEvent(request);
    }
    IApplicationView* view = FindView(viewId);
    if (!view)
        return;
    if (IApplicationView* shown = FindView(m_currentViewId)) {
        shown->Deactivate();
        ShowWindow(shown->GetHwnd(), SW_HIDE);
    }
    if (!view->GetHwnd())
        return;

    SetShownWindow(view->GetHwnd());
    ShowWindow(view->GetHwnd(), SW_SHOWNA);
    // Set before Activate and the event, so that their handlers get the new id from
    // GetCurrentViewId.
    m_currentViewId = viewId;
    view->Activate();
    CViewActivatedEvent activated(viewId);
    HandleEvent(activated);
}

void CUIController::UpdateView(unsigned viewId, const std::wstring& dataSet)
{
    if (IApplicationView* view = FindView(viewId))
        view->UpdateData(dataSet);
}

void CUIController::HideNavigation(bool hide)
{
    if (m_editModel && m_window)
        m_areas->splitter.HideLeftPane(hide);
}

std::vector<IApplicationView*> CUIController::Views() const
{
    std::vector<IApplicationView*> views;
    for (const auto& [viewId, view] : m_views)
        views.push_back(view.get());
    return views;
}

void CUIController::SetShownWindow(HWND window)
{
    // Also reached from Shutdown by way of RemoveView, when m_window is already empty but the
    // areas still exist.
    m_areas->splitter.SetRightPane(window);
    if (m_window)
        m_window->tabs.SetPane(ViewSlot, window);
}

void CUIController::HideArea(const win::Window& area, bool hide)
{
    // SW_SHOWNA shows the area without activating it.
    ShowWindow(area.Hwnd(), hide ? SW_HIDE : SW_SHOWNA);
    m_areas->Layout();
}

// The flags are read as the status bar reads them, which keeps its pane as it is for a word that it doesn't know.
void CUIController::ReadStatus(const std::wstring& statusDocument)
{
    const xml::Document status = LoadXmlDocument(statusDocument);
    if (!status)
        return;
    // A missing or empty attribute leaves the stored value alone, so a notification may carry just
    // some of the fields.
    if (const std::wstring flag = GetNodeText(status, L"//@isCommunicating"); !flag.empty())
        m_communicating = flag == L"1";
    // The guard confines a conversion failure to this flag, and the fields after it are still
    // read.
    if (const std::wstring flag = GetNodeText(status, L"//@modifiedInDevice"); !flag.empty())
        com::Guard([&] { m_modifiedInDevice = TextToBool(flag); });
    if (const std::wstring flag = GetNodeText(status, L"//@isPrivateDialogEnabled"); !flag.empty())
        m_privateDialogEnabled = flag == L"1";
    if (const std::wstring level = GetNodeText(status, L"//@userLevel"); !level.empty())
        SetUserLevel(level);
}

} // namespace gui
