#pragma once

#include "parameter_view_gui/model/IToolbarArea.h"
#include "parameter_view_gui/model/IUIController.h"
#include "platform/window/Gdi.h"
#include "platform/window/ImageList.h"
#include "platform/window/Window.h"

#include <map>

namespace gui {

// Its parent must reflect its commands, and pass on its tooltip's requests for text.
class CToolbarArea final : public win::Window, public IToolbarArea {
public:
    CToolbarArea(HWND parent, IUIContext& context);
    ~CToolbarArea() override { Destroy(); }

    int Height() const { return m_height; }
    // False leaves the request as it was.
    bool GetTooltipText(NMTTDISPINFOW& request);

    void AddIconButton(const ToolbarButton& button, HICON icon) override;
    void AddResourceButton(const ToolbarButton& button, unsigned bitmapId) override;
    void AddFileButton(const ToolbarButton& button, const std::wstring& bitmapPath) override;
    void AddSeparator() override;
    void RemoveButton(int id) override;
    void EnableButton(int id, bool enable) override;

private:
    std::optional<LRESULT> OnMessage(const win::Message& message) override;
    void OnClick(int id);
    void AddBitmapButton(const ToolbarButton& button, const win::Bitmap& bitmap);
    void AddButton(const ToolbarButton& button, int image);
    void Append(TBBUTTON button);

    IUIContext& m_context;
    int m_height = 0;
    win::ImageList m_images;
    std::map<int, ToolbarButton> m_buttons;
    std::wstring m_lastTooltip; // the tooltip control reads it after its request has returned
};

} // namespace gui
