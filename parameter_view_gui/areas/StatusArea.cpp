/*
 * Drives a status bar whose panes show the connection, the data set, the communication and similar
 * states. Each state is looked up in a table that gives its sign, an icon with an optional text,
 * and Show puts the sign into the pane. States come from the setters or from an XML status that
 * UpdateUI takes apart and passes to the same setters. The communication pane alone depends on
 * time: its icon outlasts the communication by a short timer.
 */
#include "parameter_view_gui/areas/StatusArea.h"

#include "parameter_view_gui/text/ValueConversions.h"
#include "parameter_view_gui/text/XmlFunctions.h"
#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"

#include <array>
#include <commctrl.h>

namespace gui {
namespace {

using Sign = CStatusArea::Sign;

constexpr int StatusBarId = 0xE801;
constexpr UINT_PTR AfterglowTimer = 65001;
constexpr UINT AfterglowMilliseconds = 100;
// Also the limit in Show: a pane must be wider than this to carry its text inside.
constexpr int IconPaneWidth = 24;
constexpr int SmallestPaneHeight = IconSize + 4;
constexpr int RightEdgeOfBar = -1;

// Of all panes but the last, which takes the rest.
constexpr std::array PaneWidths = {120,           IconPaneWidth, 140,           IconPaneWidth,
                                   IconPaneWidth, IconPaneWidth, IconPaneWidth, IconPaneWidth};

// The first row of each table also stands for whatever is not in it.
constexpr std::pair<std::wstring_view, ConnectionState> ConnectionWords[] = {
    {L"", ConnectionState::Offline},
    {L"Online", ConnectionState::Online},
    {L"GoingOnline", ConnectionState::GoingOnline},
    {L"GoingOffline", ConnectionState::GoingOffline},
    {L"Aborted", ConnectionState::Aborted},
};

// The words are compared exactly, including case; an unknown one gives Default.
constexpr std::pair<std::wstring_view, DataSetState> DataSetWords[] = {
    {L"default", DataSetState::Default},
    {L"validModified", DataSetState::ValidModified},
    {L"invalidModified", DataSetState::InvalidModified},
    {L"allDataLoaded", DataSetState::AllDataLoaded},
};

// A row without a text, such as GoingOnline, makes Show empty the text left by the former state.
constexpr std::pair<ConnectionState, Sign> ConnectionSigns[] = {
    {ConnectionState::Offline, {Icon::Disconnected, UIText::Disconnected}},
    {ConnectionState::Online, {Icon::Connected, UIText::Connected}},
    {ConnectionState::GoingOnline, {Icon::GoingOnline}},
    {ConnectionState::GoingOffline, {Icon::GoingOffline}},
    {ConnectionState::Aborted, {Icon::Aborted}},
};

constexpr std::pair<DataSetState, Sign> DataSetSigns[] = {
    {DataSetState::Default, {Icon::None, UIText::Default}},
    {DataSetState::ValidModified, {Icon::Modified, UIText::ValidModified}},
    {DataSetState::InvalidModified, {Icon::Error, UIText::InvalidModified}},
    {DataSetState::AllDataLoaded, {Icon::None, UIText::AllDataLoaded}},
};

constexpr std::pair<DataSource, Sign> SourceSigns[] = {
    {DataSource::None, {}},
    {DataSource::DataSet, {Icon::DataSet, UIText::DataSet}},
    {DataSource::DataSetLocked, {Icon::DataSetLocked, UIText::DataSetLocked}},
    {DataSource::Device, {Icon::Device, UIText::Device}},
    {DataSource::DeviceLocked, {Icon::DeviceLocked, UIText::DeviceLocked}},
};

constexpr std::pair<DiagnosticState, Sign> DiagnosticSigns[] = {
    {DiagnosticState::None, {}},
    {DiagnosticState::Failure, {Icon::Failure, UIText::Failure}},
    {DiagnosticState::FunctionalCheck, {Icon::FunctionalCheck, UIText::FunctionalCheck}},
    {DiagnosticState::OffSpecification, {Icon::OffSpecification, UIText::OffSpecification}},
    {DiagnosticState::MaintenanceRequired, {Icon::MaintenanceRequired, UIText::MaintenanceRequired}},
    {DiagnosticState::Ok, {Icon::Ok, UIText::Ok}},
};

// Returns a copy of the first match, or the first row's value if there is none, so a table must
// not be empty.
auto LookUp(const auto& table, const auto& key)
{
    for (const auto& [candidate, value] : table) {
        if (candidate == key)
            return value;
    }
    return table[0].second;
}

} // namespace

ConnectionState ParseConnectionState(const std::wstring& text)
{
    return LookUp(ConnectionWords, text);
}

DataSetState ParseDataSetState(const std::wstring& text)
{
    return LookUp(DataSetWords, text);
}

CStatusArea::CStatusArea(HWND parent, const ITextResource& texts) : m_texts(texts)
{
    Create({.className = STATUSCLASSNAMEW,
            .parent = parent,
            .style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SBARS_TOOLTIPS,
            .childId = StatusBarId});
    CreatePanes();

    // The bar finds its own height once; from then on the page places it.
    SendMessageW(Hwnd(), SB_SETMINHEIGHT, SmallestPaneHeight, 0);
    // The bar applies the new minimum height only when it handles a WM_SIZE, so one is sent before
    // measuring.
    SendMessageW(Hwnd(), WM_SIZE, SIZE_RESTORED, 0);
    m_height = win::Height(win::BoundsInParent(Hwnd()));
    // Without this style the bar would go on choosing its own height and place at the bottom of
    // the parent, against PageAreas::Layout. It is added after measuring, since it also stops the
    // bar from sizing itself.
    win::AddStyle(Hwnd(), CCS_NORESIZE);
}

void CStatusArea::UpdateUI(UpdateKind kind, const std::wstring& document)
{
    // Any other kind of update yields an empty document and so ends at the next test.
    const xml::Document status = kind == UpdateKind::Status ? LoadXmlDocument(document) : xml::Document();
    if (!status)
        return;
    // A missing or empty attribute means no news: the pane keeps what it shows. The same goes for
    // the attributes below.
    if (const std::wstring state = GetNodeText(status, L"//@state"); !state.empty())
        SetConnectionState(ParseConnectionState(state));
    if (const std::wstring state = GetNodeText(status, L"//@dataSetState"); !state.empty())
        SetDataSetState(ParseDataSetState(state));
    // Only the exact text 1 counts as communicating.
    if (const std::wstring flag = GetNodeText(status, L"//@isCommunicating"); !flag.empty())
        SetCommunicating(flag == L"1");
    if (const std::wstring flag = GetNodeText(status, L"//@modifiedInDevice"); !flag.empty())
        SetModifiedInDevice(TextToBool(flag));
}

void CStatusArea::SetConnectionState(ConnectionState state)
{
    Show(Pane::Connection, LookUp(ConnectionSigns, state));
}

void CStatusArea::SetCommunicating(bool communicating)
{
    // With a null window, SetTimer would start a timer that belongs to no window and has another
    // id, and OnMessage would not see it.
    if (!Hwnd())
        return;
    if (communicating) {
        // If communication resumes 60 milliseconds after it stopped, the timer is still pending;
        // stopping it keeps the icon from vanishing in the middle.
        KillTimer(Hwnd(), AfterglowTimer);
        Show(Pane::Communication, {Icon::Refreshing, UIText::Communicating});
    } else {
        // The tooltip goes at once, while the icon stays until the timer fires. Short exchanges
        // thus remain visible, and quick repeats do not flicker.
        SendText(SB_SETTIPTEXTW, Pane::Communication, L"");
        SetTimer(Hwnd(), AfterglowTimer, AfterglowMilliseconds, nullptr);
    }
}

void CStatusArea::SetDataSource(DataSource source)
{
    Show(Pane::Source, LookUp(SourceSigns, source));
}

void CStatusArea::SetDataSetState(DataSetState state)
{
    Show(Pane::DataSet, LookUp(DataSetSigns, state));
}

void CStatusArea::SetModifiedInDevice(bool modified)
{
    Show(Pane::Modified, modified ? Sign{Icon::ModifiedInDevice, UIText::ModifiedInDevice} : Sign{});
}

void CStatusArea::SetDirectMode(bool direct)
{
    Show(Pane::DirectMode, direct ? Sign{Icon::DirectMode, UIText::DirectMode} : Sign{});
}

void CStatusArea::SetDiagnosticState(DiagnosticState state)
{
    Show(Pane::Diagnosis, LookUp(DiagnosticSigns, state));
}

void CStatusArea::SetStatusText(const std::wstring& text)
{
    // Bypasses Show, because this pane has a plain text and no sign.
    SendText(SB_SETTEXTW, Pane::Text, text);
}

std::optional<LRESULT> CStatusArea::OnMessage(const win::Message& message)
{
    if (message.id != WM_TIMER || message.wParam != AfterglowTimer)
        return std::nullopt;
    // A window timer repeats until it is stopped, and this one should fire once.
    KillTimer(Hwnd(), AfterglowTimer);
    Show(Pane::Communication, {});
    return 0;
}

void CStatusArea::CreatePanes()
{
    struct {
        int horizontal, vertical, gap;
    } borders{};
    SendMessageW(Hwnd(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(&borders));

    std::vector<int> rightEdges;
    // The control wants right edges, not widths. With a gap of 2, the widths 120, 24 and 140 give
    // the edges 120, 146 and 288.
    for (const int width : PaneWidths)
        rightEdges.push_back(rightEdges.empty() ? width : rightEdges.back() + borders.gap + width);
    // The value -1 makes the last pane reach to the end of the bar, whatever its width.
    rightEdges.push_back(RightEdgeOfBar);
    SendMessageW(Hwnd(), SB_SETPARTS, rightEdges.size(), reinterpret_cast<LPARAM>(rightEdges.data()));
}

// The pane needs an entry in PaneWidths, which the last pane lacks. An empty sign clears the text
// or tooltip.
void CStatusArea::Show(Pane pane, const Sign& sign)
{
    const std::wstring text = sign.text ? m_texts.GetUIText(*sign.text) : L"";
    const auto index = static_cast<size_t>(pane);
    // A pane of 120 shows the text itself; one of 24 has room for the icon only and gets the text
    // as a tooltip.
    SendText(PaneWidths[index] > IconPaneWidth ? SB_SETTEXTW : SB_SETTIPTEXTW, pane, text);
    SendMessageW(Hwnd(), SB_SETICON, index, reinterpret_cast<LPARAM>(GetIcon(sign.icon)));
}

void CStatusArea::SendText(UINT message, Pane pane, const std::wstring& text)
{
    // SendMessageW returns only after the bar has handled the text, so the caller's string need
    // not live longer.
    SendMessageW(Hwnd(), message, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace gui
