#include "parameter_view_gui/controls/FdtImageControl.h"

#include "parameter_view_gui/text/Environment.h"
#include "parameter_view_gui/text/Strings.h"
#include "parameter_view_gui/text/ValueConversions.h"
#include "parameter_view_gui/text/XmlFunctions.h"
#include "platform/window/Bitmaps.h"

#include <utility>

namespace gui {
namespace {

// A stretched bitmap takes memory of the frame's process.
constexpr uint32_t LargestSide = 4096;

} // namespace

void CFdtImageControl::SetImagePath(const std::wstring& path)
{
    m_path = path.empty() || Contains(path, L":") ? path : JoinWithSeparator(ModuleDirectory(), path, L"\\");
}

void CFdtImageControl::SetResourceId(uint32_t resourceId)
{
    m_resourceId = resourceId;
    m_path.clear();
}

void CFdtImageControl::SetSize(uint32_t width, uint32_t height)
{
    const bool autoSize = width == 0 || height == 0;
    m_width = autoSize ? 0 : width;
    m_height = autoSize ? 0 : height;
}

void CFdtImageControl::CreateWindows()
{
    win::Bitmap bitmap = Load();
    if (!bitmap)
        return;
    CreateChild(m_picture, {.className = WC_STATICW, .style = WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_BITMAP});
    ShowBitmap(std::move(bitmap));
}

void CFdtImageControl::Update(const xml::Node& controlData)
{
    com::Guard([&] { ReadControlData(controlData); });
}

void CFdtImageControl::ReadControlData(const xml::Node& controlData)
{
    ReadEnabled(controlData);
    SetSize(TextToLong(GetNodeText(controlData, L"./@width", L"0")),
            TextToLong(GetNodeText(controlData, L"./@height", L"0")));
    if (const auto path = controlData.Attribute(L"imagePath"))
        SetImagePath(*path);
    else
        SetResourceId(TextToLong(GetNodeText(controlData, L"./@resourceId")));
    if (win::Bitmap bitmap = Load())
        ShowBitmap(std::move(bitmap));
}

win::Bitmap CFdtImageControl::Load() const
{
    if (m_width > LargestSide || m_height > LargestSide)
        return nullptr;
    const SIZE size{static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
    return m_path.empty() ? win::LoadBitmapResource(m_resourceId, size) : win::LoadBitmapFile(m_path, size);
}

// Version 6 of the common controls shows a copy of a bitmap with alpha values, and leaves it to us to delete.
void CFdtImageControl::ShowBitmap(win::Bitmap bitmap)
{
    SendMessageW(Hwnd(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
    const auto shown = reinterpret_cast<HBITMAP>(SendMessageW(Hwnd(), STM_GETIMAGE, IMAGE_BITMAP, 0));
    m_windowsCopy.reset(shown == bitmap.get() ? nullptr : shown);
    m_bitmap = std::move(bitmap);
}

std::optional<LRESULT> CFdtImageControl::OnPictureMessage(const win::Message& message)
{
    if (message.id != WM_LBUTTONUP || m_actionId == NoAction)
        return std::nullopt;
    RaiseAction(m_actionId, {});
    return 0;
}

} // namespace gui
