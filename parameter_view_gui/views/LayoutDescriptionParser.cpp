#include "parameter_view_gui/views/LayoutDescriptionParser.h"

#include "parameter_view_gui/text/ValueConversions.h"
#include "parameter_view_gui/text/XmlFunctions.h"
#include "parameter_view_gui/views/ViewBuilder.h"

#include <optional>

namespace gui {
namespace {

// The tree control and our own walks over it recurse on the frame's stack. Deeper entries are left out.
constexpr int DeepestEntry = 100;

} // namespace

CLayoutDescriptionParser::CLayoutDescriptionParser(HWND parent, IUIController& controller, INavigationArea& navigation)
    : m_parent(parent), m_controller(controller), m_navigation(navigation)
{}

void CLayoutDescriptionParser::Parse(const std::wstring& layout)
{
    const xml::Document document = LoadXmlDocument(layout);
    if (!document)
        return;
    const NavigationEntry* selected = m_navigation.GetEntry(m_navigation.GetSelectedItem());
    const auto selectedView = selected ? std::optional(selected->viewId) : std::nullopt;

    const bool hasEntries = ParseNavigationArea(document);
    ParseApplicationArea(document);

    const HTREEITEM item = selectedView ? m_navigation.FindItemByViewId(*selectedView) : m_navigation.GetRootItem();
    if (hasEntries && item)
        m_navigation.SelectAndFocus(item);
}

bool CLayoutDescriptionParser::ParseNavigationArea(const xml::Node& document)
{
    const std::vector<xml::Node> entries = document.SelectAll(L"//NavigationArea/Entry");
    if (!entries.empty())
        m_navigation.Clear();
    for (const xml::Node& entry : entries)
        ParseEntry(TVI_ROOT, entry, 1);
    if (GetNodeText(document, L"//NavigationArea/@hide") == L"1")
        m_controller.HideNavigation(true);
    return !entries.empty();
}

void CLayoutDescriptionParser::ParseEntry(HTREEITEM parent, const xml::Node& entry, int depth)
{
    const unsigned viewId = LenientULong(GetNodeText(entry, L"./@assignedApplicationViewId"));
    NavigationEntry& added = m_navigation.AddEntry(viewId, GetNodeText(entry, L"./@label"), parent, TVI_LAST);
    added.tag = GetNodeText(entry, L"./@tag");
    if (depth == DeepestEntry)
        return;
    for (const xml::Node& child : entry.SelectAll(L"./Entry"))
        ParseEntry(added.item, child, depth + 1);
}

void CLayoutDescriptionParser::ParseApplicationArea(const xml::Node& document)
{
    const xml::Node area = document.Select(L"//ApplicationArea");
    if (!area)
        return;
    for (const xml::Node& element : area.ChildElements()) {
        if (auto view = BuildView(m_parent, element, m_controller)) {
            const unsigned viewId = view->GetViewId();
            m_controller.RemoveView(viewId);
            m_controller.AddView(viewId, std::move(view));
        }
    }
}

} // namespace gui
