#pragma once

#include "parameter_view_gui/controls/FdtSingleWindowControl.h"
#include "platform/window/Gdi.h"

namespace gui {

// A bitmap from a file or from the module's resources, which may raise an action when it is clicked.
class CFdtImageControl final : public CFdtSingleWindowControl {
public:
    static constexpr const wchar_t* TypeName = L"FdtImageControl";

    CFdtImageControl(int controlId, const ControlSite& site) : CFdtSingleWindowControl(controlId, site, {}) {}

    std::wstring GetTypeName() const override { return TypeName; }
    // Throws nothing; after any failure the picture is as it was.
    void Update(const xml::Node& controlData) override;

    // These take effect at Create. A path without a drive is relative to the module.
    void SetImagePath(const std::wstring& path);
    void SetResourceId(uint32_t resourceId);
    // The bitmap keeps its own size when either is 0.
    void SetSize(uint32_t width, uint32_t height);

    void SetActionId(int actionId) { m_actionId = actionId; }
    // False when Create could not load it, and made no window.
    bool HasBitmap() const { return m_bitmap != nullptr; }

private:
    HWND Hwnd() const override { return m_picture.Hwnd(); }
    void CreateWindows() override;
    void EnableInput(bool enable) override { EnableWindow(Hwnd(), enable); }

    void ReadControlData(const xml::Node& controlData);
    win::Bitmap Load() const;
    void ShowBitmap(win::Bitmap bitmap);
    std::optional<LRESULT> OnPictureMessage(const win::Message& message);

    std::wstring m_path; // empty for a resource
    uint32_t m_resourceId = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int m_actionId = NoAction;
    win::Bitmap m_bitmap;
    win::Bitmap m_windowsCopy; // see ShowBitmap
    win::ChildWindow m_picture{[this](const win::Message& message) { return OnPictureMessage(message); }};
};

} // namespace gui
