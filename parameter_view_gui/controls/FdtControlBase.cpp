/*
 * Gives controls of one or several windows a common way to be created, moved, measured and
 * enabled. Derived classes name their windows through Windows, and the operations here run over
 * that list, so the group acts as one box. Input is enabled only if both the data set and the
 * controller allow it. The Read methods each take one attribute from the control's data and pass
 * it on.
 */
#include "parameter_view_gui/controls/FdtControlBase.h"

#include "parameter_view_gui/text/ValueConversions.h"
#include "platform/window/Gdi.h"
#include "platform/window/Geometry.h"
#include "platform/window/Properties.h"

#include <algorithm>
#include <optional>

namespace gui {

CFdtControlBase::CFdtControlBase(int controlId, const ControlSite& site, SIZE controlSize)
    : m_site(site), m_source{.controlId = controlId}, m_controlSize(controlSize)
{
    // A width of -5 becomes 0 and one of 20000 becomes 16000.
    m_site.labelWidth = std::clamp(site.labelWidth, 0, LargestExtent);
}

void CFdtControlBase::Create()
{
    if (!m_attached)
        CreateWindows();
}

void CFdtControlBase::DestroyWindows()
{
    // An attached window belongs to somebody else and isn't destroyed here.
    if (!m_attached)
        std::ranges::for_each(Windows(), DestroyWindow);
}

bool CFdtControlBase::IsEditable() const
{
    return m_enabled && m_site.controller.IsEditAllowed();
}

void CFdtControlBase::UpdateEnabled()
{
    // Safe to repeat whenever the controller's permission may have changed, as the data set's own
    // flag is kept in m_enabled.
    if (!m_enableLocked)
        EnableInput(IsEditable());
}

void CFdtControlBase::LockDisabled()
{
    // The lock stops later calls of UpdateEnabled from reaching EnableInput. It doesn't change
    // what IsEditable returns.
    m_enableLocked = true;
    EnableInput(false);
}

void CFdtControlBase::Show(bool visible)
{
    for (const HWND window : Windows())
        ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
}

SIZE CFdtControlBase::GetSize() const
{
    const RECT box = GetBoundingRect();
    return {win::Width(box), win::Height(box)};
}

POINT CFdtControlBase::GetPosition() const
{
    const RECT box = GetBoundingRect();
    return {box.left, box.top};
}

void CFdtControlBase::MoveTo(int x, int y)
{
    const POINT position = GetPosition();
    // The target is for the upper left corner of the whole group. If that is at 10 and x is 50,
    // each window moves by 40, so the distances between them stay the same.
    const int dx = std::clamp(x, -LargestExtent, LargestExtent) - position.x;
    const int dy = std::clamp(y, -LargestExtent, 2 * LargestExtent) - position.y;
    for (const HWND window : Windows())
        win::OffsetWindow(window, dx, dy);
}

// UnionRect would skip a window without width, such as the label where no control of the view has one.
RECT CFdtControlBase::GetBoundingRect() const
{
    std::optional<RECT> box;
    for (const HWND window : Windows()) {
        // A part that has no window must not stretch the box.
        if (!window)
            continue;
        const RECT next = win::BoundsInParent(window);
        // The first window is joined with itself, so the box doesn't start from the point 0, 0.
        const RECT sum = box.value_or(next);
        box = RECT{std::min(sum.left, next.left), std::min(sum.top, next.top), std::max(sum.right, next.right),
                   std::max(sum.bottom, next.bottom)};
    }
    // Without any window, size and position are all 0.
    return box.value_or(RECT{});
}

void CFdtControlBase::SetControlWidth(int width)
{
    m_controlSize.cx = std::clamp(width, 0, LargestExtent);
}

void CFdtControlBase::SetControlHeight(int height)
{
    m_controlSize.cy = std::clamp(height, 0, LargestExtent);
}

void CFdtControlBase::CreateChild(win::Window& window, win::WindowOptions options) const
{
    // Replaces whatever parent the caller set. The font can only be sent once the window exists.
    options.parent = m_site.view.GetHwnd();
    window.Create(options);
    win::SetFont(window.Hwnd(), win::DefaultGuiFont());
}

int CFdtControlBase::TextWidth(const std::wstring& text, HFONT font) const
{
    return std::min<int>(win::TextExtent(m_site.view.GetHwnd(), text, font).cx, LargestExtent);
}

void CFdtControlBase::RaiseAction(int actionId, const std::wstring& tag) const
{
    CActionEvent event(actionId);
    event.tag = tag;
    m_site.controller.HandleEvent(event);
}

void CFdtControlBase::SetTooltip(HWND window, const std::wstring& text) const
{
    if (text.empty())
        m_site.view.RemoveTooltip(window);
    else
        m_site.view.AddTooltip(window, text);
}

void CFdtControlBase::ReadLabel(const xml::Node& controlData)
{
    // An attribute that is present but empty still counts, and clears the label.
    if (const auto label = controlData.Attribute(L"label"))
        SetLabel(*label);
}

void CFdtControlBase::ReadTooltip(const xml::Node& controlData, HWND window) const
{
    if (const auto tooltip = controlData.Attribute(L"tooltip"))
        SetTooltip(window, *tooltip);
}

void CFdtControlBase::ReadEnabled(const xml::Node& controlData)
{
    // Stored before UpdateEnabled, which reads it through IsEditable.
    m_enabled = TextToBool(controlData.Attribute(L"enabled").value_or(L"1"));
    UpdateEnabled();
}

void CFdtControlBase::ReadVisible(const xml::Node& controlData)
{
    Show(TextToBool(controlData.Attribute(L"visible").value_or(L"1")));
}

} // namespace gui
