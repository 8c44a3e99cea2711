#pragma once

#include "parameter_view_gui/model/IApplicationView.h"
#include "parameter_view_gui/model/IUIController.h"
#include "platform/window/Window.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// Stands in for the page around a view, and writes down what reaches it, one line for each event.
class RecordingContext : public gui::IUIContext, private gui::IUIEventCallback, private gui::ITextResource {
public:
    std::vector<std::wstring> TakeEvents() { return std::exchange(m_events, {}); }

    bool HandleEvent(gui::CUIEventBase& event) override;
    bool IsEditAllowed() const override { return editAllowed; }
    const gui::ITextResource& GetTextProvider() const override { return *this; }
    void ShowHelp(int source, DWORD helpContextId) override;
    void OnViewStateChanged(unsigned viewId) override { stateChanges.push_back(viewId); }

    bool editAllowed = true;
    std::optional<std::wstring> rejection;
    std::vector<unsigned> stateChanges;
    gui::EventSource lastSource;
    /// Runs inside the next request for a text, as a notification may while the DTM is being asked.
    mutable std::function<void()> duringNextText;

private:
    bool OnAction(gui::CActionEvent& event) override;
    bool OnViewActivated(gui::CViewActivatedEvent& event) override;
    bool OnBitEnumSet(gui::CBitEnumSetEvent& event) override;
    bool OnComboBoxSet(gui::CComboBoxSetEvent& event) override;
    bool OnTextDataSet(gui::CTextDataSetEvent& event) override;
    bool OnOptionSet(gui::COptionSetEvent& event) override;
    bool RecordEdit(const gui::EventSource& source, const std::wstring& value, bool valid = true);

    std::wstring GetText(const std::wstring& key) const override { return key; }
    std::wstring GetUIText(gui::UIText text) const override;

    std::vector<std::wstring> m_events;
};

/// One view, built from a piece of a layout description in a real window.
class ViewFixture : public testing::Test {
protected:
    ViewFixture();

    /// From a GenericView or TabbedContainer element.
    void BuildView(const std::wstring& element, const std::wstring& areaAttributes = {});
    /// A single column with the view id 7.
    void Build(const std::wstring& controls, const std::wstring& areaAttributes = {});
    /// Sends a data set whose one ControlData element has the tag "t".
    void Feed(const std::wstring& attributes, const std::wstring& children = {}) const;

    /// The view's children of one class, in the order of their creation.
    std::vector<HWND> All(const std::wstring& className) const;
    HWND First(const std::wstring& className) const { return All(className).at(0); }
    /// Of the first control.
    HWND Label() const { return All(L"Static").at(0); }
    HWND StateIcon() const { return All(L"Static").at(1); }
    void LeaveControl() const { SetFocus(frame.Hwnd()); }

    RecordingContext page;
    win::Window frame;
    std::unique_ptr<gui::IApplicationView> view;
};

std::vector<HWND> ChildrenOf(HWND parent, const std::wstring& className);
/// Whether or not its parents are.
bool IsShown(HWND window);
/// Takes the focus and replaces the text, key by key.
void TypeInto(HWND edit, const std::wstring& text);
void PressEnter(HWND window);
void Click(HWND button);
/// The tooltip controls of this thread. Not those of the whole desktop, which the other test programs in the same
/// Wine session change while one walks through them.
std::vector<HWND> TooltipsOfThisThread();
/// Empty when no tooltip control of this thread has one for the window.
std::wstring TooltipOf(HWND window);
/// "x,y widthxheight", in the parent's client coordinates.
std::wstring PlaceOf(HWND window);
