/*
 * Sets up a controller with its edit model in a hidden frame window, so that tests can load a
 * layout and look at the resulting areas. Construction connects model and controller to each
 * other, Parse feeds the layout, and the destructor shuts the controller down while the model,
 * texts and frame still exist.
 */
#pragma once

#include "parameter_view_gui/activex/UIController.h"
#include "parameter_view_gui/model/EditModel.h"
#include "parameter_view_gui/text/TextProvider.h"
#include "tests/support/views/ViewFixture.h"

/// The controller and the areas of a real page of 800 x 600 pixels, which has no DTM.
class ControllerFixture : public testing::Test {
protected:
    ControllerFixture()
    {
        m_model.Initialize(controller, nullptr, {});
        controller.SetEditModel(&m_model);
    }
    ~ControllerFixture() override { controller.Shutdown(); }

    /// A navigation entry whose tag is "tag" and the view id.
    static std::wstring Entry(unsigned viewId, const std::wstring& children = {})
    {
        const std::wstring id = std::to_wstring(viewId);
        return L"<Entry assignedApplicationViewId='" + id + L"' tag='tag" + id + L"'>" + children + L"</Entry>";
    }

    // Wraps the entries and views in the layout's two areas. The arguments are inserted unescaped,
    // so they have to be well-formed XML.
    void Parse(const std::wstring& entries, const std::wstring& views, const std::wstring& hide = L"0")
    {
        controller.LoadLayout(L"<Any><NavigationArea hide='" + hide + L"'>" + entries +
                              L"</NavigationArea><ApplicationArea>" + views + L"</ApplicationArea></Any>");
    }

private:
    HWND CreateFrame()
    {
        m_frame.Create({.style = WS_POPUP, .bounds = {0, 0, 800, 600}});
        return m_frame.Hwnd();
    }

    // The frame, texts and model stand before the controller, because its initializer calls
    // CreateFrame and takes the texts, and because members die in reverse order.
    win::Window m_frame;
    gui::CTextProvider m_texts;
    gui::CEditModel m_model;

protected:
    gui::CUIController controller{CreateFrame(), m_texts};
    // Refers into the controller, so it has to be declared after it.
    gui::CNavigationArea& tree = controller.Areas().navigation;
};
