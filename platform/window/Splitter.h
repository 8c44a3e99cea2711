#pragma once

#include "platform/window/Window.h"

namespace win {

// Two child windows side by side, with a bar between them that the user drags as an outline.
// The bar keeps its share of the width when the splitter is resized. The panes get their notifications reflected.
class Splitter : public Window {
public:
    explicit Splitter(HWND parent);

    void SetLeftPane(HWND pane);
    void SetRightPane(HWND pane);
    HWND RightPane() const { return m_right; }

    void HideLeftPane(bool hide);
    bool IsLeftPaneHidden() const { return m_leftHidden; }

    void SetPosition(int pixels);
    int Position() const;

private:
    static constexpr double DefaultShare = 0.25;

    std::optional<LRESULT> OnMessage(const Message& message) override;
    void Arrange();
    void Paint() const;
    RECT BarAt(int position) const;
    bool IsOnBar(POINT point) const;
    int Limited(int position) const;

    void BeginDrag(POINT point);
    void MoveOutline(std::optional<int> position);
    void EndDrag();

    HWND m_left = nullptr;
    HWND m_right = nullptr;
    bool m_leftHidden = false;
    double m_share = DefaultShare;
    std::optional<int> m_outline; // set during a drag
    int m_grip = 0;               // from the bar's left edge to the pointer
};

} // namespace win
