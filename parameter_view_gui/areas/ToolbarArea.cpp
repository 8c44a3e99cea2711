/*
 * Runs a Win32 toolbar whose clicks leave as action events through the context. A button's picture
 * goes into the image list first, whether it comes from an icon, a resource or a file, and
 * AddButton then takes its index, records the button by id and appends it to the bar. The recorded
 * entry later supplies the tooltip and tells whether a click has a check state to report. Clicks
 * come in as commands that the parent reflects.
 */
#include "parameter_view_gui/areas/ToolbarArea.h"

#include "platform/window/Bitmaps.h"
#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"
#include "platform/window/Reflection.h"

namespace gui {
namespace {

constexpr SIZE ImageSize = {16, 15};
constexpr COLORREF TransparentColour = RGB(0, 0, 0);
constexpr size_t LongestTooltip = 255;

bool IsCheckButton(ToolbarButtonType type)
{
    return type == ToolbarButtonType::Checked || type == ToolbarButtonType::Unchecked;
}

// Types other than push and check buttons start disabled, as a state of 0 lacks TBSTATE_ENABLED.
BYTE StateOf(ToolbarButtonType type)
{
    if (type == ToolbarButtonType::Checked)
        return TBSTATE_ENABLED | TBSTATE_CHECKED;
    return type == ToolbarButtonType::Unchecked || type == ToolbarButtonType::Push ? TBSTATE_ENABLED : 0;
}

std::wstring Shortened(const std::wstring& text)
{
    // A text of 300 characters becomes its first 255 plus three dots, 258 in all; one of exactly
    // 255 stays whole.
    return text.size() > LongestTooltip ? text.substr(0, LongestTooltip) + L"..." : text;
}

} // namespace

CToolbarArea::CToolbarArea(HWND parent, IUIContext& context)
    : m_context(context), m_images(win::MakeImageList(ImageSize))
{
    Create({.className = TOOLBARCLASSNAMEW,
            .parent = parent,
            .style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_TOOLTIPS,
            .extendedStyle = WS_EX_CONTROLPARENT});
    // The bar must know the size of TBBUTTON before the first button is added.
    SendMessageW(Hwnd(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(Hwnd(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.get()));

    // The bar finds its own height once; from then on the page places it.
    SendMessageW(Hwnd(), TB_AUTOSIZE, 0, 0);
    m_height = win::Height(win::BoundsInParent(Hwnd()));
    // Set only after the measuring, because CCS_NORESIZE keeps the bar from choosing its own size.
    win::AddStyle(Hwnd(), CCS_NORESIZE | CCS_NOPARENTALIGN);
}

bool CToolbarArea::GetTooltipText(NMTTDISPINFOW& request)
{
    const auto id = static_cast<int>(request.hdr.idFrom);
    const auto button = m_buttons.find(id);
    const bool enabled = button != m_buttons.end() && SendMessageW(Hwnd(), TB_ISBUTTONENABLED, id, 0);
    // An id that isn't in the map gets the same text as a disabled button.
    m_lastTooltip =
        enabled ? Shortened(button->second.tooltip) : m_context.GetTextProvider().GetUIText(UIText::ButtonDisabled);
    if (!Hwnd())
        return false;
    request.lpszText = m_lastTooltip.data();
    // An instance is needed only where lpszText names a string resource; here it points at the
    // text itself.
    request.hinst = nullptr;
    return true;
}

void CToolbarArea::AddIconButton(const ToolbarButton& button, HICON icon)
{
    if (icon)
        AddButton(button, ImageList_AddIcon(m_images.get(), icon));
}

void CToolbarArea::AddResourceButton(const ToolbarButton& button, unsigned bitmapId)
{
    AddBitmapButton(button, win::LoadBitmapResource(bitmapId, ImageSize));
}

void CToolbarArea::AddFileButton(const ToolbarButton& button, const std::wstring& bitmapPath)
{
    AddBitmapButton(button, win::LoadBitmapFile(bitmapPath, ImageSize));
}

void CToolbarArea::AddSeparator()
{
    Append({.fsStyle = BTNS_SEP});
}

void CToolbarArea::RemoveButton(int id)
{
    // An unknown id sends nothing. TB_DELETEBUTTON wants a position, not an id, hence the
    // conversion. The picture stays in the image list, so the image indexes of the other buttons
    // still hold.
    if (m_buttons.erase(id))
        SendMessageW(Hwnd(), TB_DELETEBUTTON, SendMessageW(Hwnd(), TB_COMMANDTOINDEX, id, 0), 0);
}

void CToolbarArea::EnableButton(int id, bool enable)
{
    SendMessageW(Hwnd(), TB_ENABLEBUTTON, id, enable);
}

std::optional<LRESULT> CToolbarArea::OnMessage(const win::Message& message)
{
    // A themed toolbar would leave its background to the page, which paints none.
    if (message.id == WM_ERASEBKGND) {
        const RECT client = win::ClientRect(Hwnd());
        // FillRect's nonzero result tells Windows that the background is done.
        return FillRect(reinterpret_cast<HDC>(message.wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
    }
    if (!win::IsReflectedCommand(message, BN_CLICKED))
        return std::nullopt;
    OnClick(LOWORD(message.wParam));
    return 0;
}

void CToolbarArea::OnClick(int id)
{
    CActionEvent event(id);
    // The bar toggles a check button before it sends the command, so this reads the state after
    // the click.
    if (const auto button = m_buttons.find(id); button != m_buttons.end() && IsCheckButton(button->second.type))
        event.state = SendMessageW(Hwnd(), TB_ISBUTTONCHECKED, id, 0) ? ActionState::Checked : ActionState::Unchecked;
    m_context.HandleEvent(event);
}

void CToolbarArea::AddBitmapButton(const ToolbarButton& button, const win::Bitmap& bitmap)
{
    if (bitmap)
        AddButton(button, ImageList_AddMasked(m_images.get(), bitmap.get(), TransparentColour));
}

void CToolbarArea::AddButton(const ToolbarButton& button, int image)
{
    // The image list functions return -1 on failure. The button is then neither recorded nor
    // shown.
    if (image < 0)
        return;
    m_buttons.emplace(button.id, button);
    Append({.iBitmap = image,
            .idCommand = button.id,
            .fsState = StateOf(button.type),
            .fsStyle = static_cast<BYTE>(IsCheckButton(button.type) ? BTNS_CHECK : BTNS_BUTTON)});
}

void CToolbarArea::Append(TBBUTTON button)
{
    // The callers leave iString at 0, which is a valid string index; -1 gives the button no text.
    button.iString = -1;
    SendMessageW(Hwnd(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
}

} // namespace gui
