/*
 * Builds one view in a frame window, feeds it data, imitates the user with window messages and
 * reads the outcome from the windows. RecordingContext is the page behind the view: an event is
 * dispatched to its handler, which turns it into a short text for the test to compare. The free
 * functions work on any window handle, so other fixtures can use them too. Messages are sent, not
 * posted, so their effect is there when the helper returns.
 */
#include "tests/support/views/ViewFixture.h"

#include "parameter_view_gui/text/XmlFunctions.h"
#include "parameter_view_gui/views/ViewBuilder.h"
#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"

#include <commctrl.h>
#include <string_view>

using std::to_wstring;

// Hands the test's rejection to the event before dispatching it. Accept then calls back the
// handler for the event's own type.
bool RecordingContext::HandleEvent(gui::CUIEventBase& event)
{
    event.rejection = rejection;
    return event.Accept(*this);
}

void RecordingContext::ShowHelp(int source, DWORD helpContextId)
{
    m_events.push_back(L"help " + to_wstring(source) + L' ' + to_wstring(helpContextId));
}

bool RecordingContext::OnAction(gui::CActionEvent& event)
{
    m_events.push_back(L"action " + to_wstring(event.actionId) + L" [" + event.tag + L']');
    return true;
}

bool RecordingContext::OnViewActivated(gui::CViewActivatedEvent& event)
{
    m_events.push_back(L"activated " + to_wstring(event.viewId));
    return true;
}

bool RecordingContext::OnBitEnumSet(gui::CBitEnumSetEvent& event)
{
    return RecordEdit(event.source, L"bits " + to_wstring(event.value), event.valid);
}

bool RecordingContext::OnComboBoxSet(gui::CComboBoxSetEvent& event)
{
    return RecordEdit(event.source, L"line " + to_wstring(event.index) + L' ' + event.item.tag);
}

bool RecordingContext::OnTextDataSet(gui::CTextDataSetEvent& event)
{
    return RecordEdit(event.source, event.text, event.valid);
}

bool RecordingContext::OnOptionSet(gui::COptionSetEvent& event)
{
    return RecordEdit(event.source, L"option " + event.item.tag);
}

// Edits share one form: tag "t" with the bits 5 gives "t=bits 5", and " (invalid)" follows if the
// control judged the value so. The source is kept apart for tests that need more than its tag.
bool RecordingContext::RecordEdit(const gui::EventSource& source, const std::wstring& value, bool valid)
{
    lastSource = source;
    m_events.push_back(source.tag + L'=' + value + (valid ? L"" : L" (invalid)"));
    return true;
}

std::wstring RecordingContext::GetUIText(gui::UIText text) const
{
    // The hook is cleared before it runs, so it runs once, even if it asks for a text itself.
    if (const auto interruption = std::exchange(duringNextText, nullptr))
        interruption();
    switch (text) {
    // These texts keep their placeholders, so a test can see the limits being filled in; the
    // others just show their number.
    case gui::UIText::ValueOutOfRange: return L"within {min} and {max}";
    case gui::UIText::NotDivisible: return L"divisible by {step}";
    default: return L"text " + to_wstring(static_cast<unsigned>(text));
    }
}

ViewFixture::ViewFixture()
{
    // Hidden, because without a window manager Wine takes two seconds to take a window off the screen.
    frame.Create({.style = WS_POPUP, .bounds = {0, 0, 800, 600}});
}

void ViewFixture::BuildView(const std::wstring& element, const std::wstring& areaAttributes)
{
    // The old view goes first, so that its window isn't still in the frame beside the new one.
    view.reset();
    const xml::Document layout =
        gui::LoadXmlDocument(L"<ApplicationArea " + areaAttributes + L'>' + element + L"</ApplicationArea>");
    view = gui::BuildView(frame.Hwnd(), layout.Root().ChildElements().at(0), page);
    // The view fills the frame's client area, since the frame does no layout of its own here.
    win::SetBounds(view->GetHwnd(), win::ClientRect(frame.Hwnd()));
    ShowWindow(view->GetHwnd(), SW_SHOW);
}

void ViewFixture::Build(const std::wstring& controls, const std::wstring& areaAttributes)
{
    BuildView(L"<GenericView viewId='7' layoutManager='SingleColumnLayout'>" + controls + L"</GenericView>",
              areaAttributes);
}

void ViewFixture::Feed(const std::wstring& attributes, const std::wstring& children) const
{
    const std::wstring dataSet =
        L"<Data><ControlData tag='t' " + attributes + L'>' + children + L"</ControlData></Data>";
    // Malformed test data stops here with a failure. As the assertion returns from this function
    // alone, the test itself goes on.
    ASSERT_TRUE(gui::LoadXmlDocument(dataSet));
    view->UpdateData(dataSet);
}

std::vector<HWND> ViewFixture::All(const std::wstring& className) const
{
    return ChildrenOf(view->GetHwnd(), className);
}

std::vector<HWND> ChildrenOf(HWND parent, const std::wstring& className)
{
    std::vector<HWND> children;
    // Each search goes on after the child found last, until there is none. Only direct children
    // are found, not those nested deeper.
    for (HWND child = nullptr; (child = FindWindowExW(parent, child, className.c_str(), nullptr));)
        children.push_back(child);
    return children;
}

// Looks at the window's own style. IsWindowVisible would also ask the parents, and the fixture's
// frame is hidden, so it would say no to every control.
bool IsShown(HWND window)
{
    return win::HasStyle(window, WS_VISIBLE);
}

void TypeInto(HWND edit, const std::wstring& text)
{
    SetFocus(edit);
    // Selects the whole content, so that the first character replaces it. An empty text therefore
    // leaves the old content in place, merely selected.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (const wchar_t character : text)
        SendMessageW(edit, WM_CHAR, character, 0);
}

void PressEnter(HWND window)
{
    // Just the release of the key is sent, so code that waits for WM_KEYDOWN or WM_CHAR doesn't
    // react.
    SendMessageW(window, WM_KEYUP, VK_RETURN, 0);
}

void Click(HWND button)
{
    SendMessageW(button, BM_CLICK, 0, 0);
}

// Tooltips are top-level windows, so a search among a view's children would miss them. The
// callback can't capture, so the list travels through its LPARAM.
std::vector<HWND> TooltipsOfThisThread()
{
    std::vector<HWND> tooltips;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) WINAPI {
            std::array<wchar_t, 256> name{}; // the longest a class name can be
            if (GetClassNameW(window, name.data(), static_cast<int>(name.size())) &&
                std::wstring_view(name.data()) == TOOLTIPS_CLASSW)
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tooltips));
    return tooltips;
}

std::wstring TooltipOf(HWND window)
{
    std::array<wchar_t, INFOTIPSIZE> text{};
    // It isn't known which tooltip serves the window, so each is asked for the tool that its
    // parent and its own handle identify. The text stays empty if none fills it in.
    for (const HWND tooltip : TooltipsOfThisThread()) {
        TTTOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE,
                         .hwnd = GetParent(window),
                         .uId = reinterpret_cast<UINT_PTR>(window),
                         .lpszText = text.data()};
        SendMessageW(tooltip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    }
    return text.data();
}

// Gives position and size in the parent's coordinates: left 10, top 20, right 110 and bottom 50
// become "10,20 100x30".
std::wstring PlaceOf(HWND window)
{
    const RECT bounds = win::BoundsInParent(window);
    return to_wstring(bounds.left) + L',' + to_wstring(bounds.top) + L' ' + to_wstring(win::Width(bounds)) + L'x' +
           to_wstring(win::Height(bounds));
}
