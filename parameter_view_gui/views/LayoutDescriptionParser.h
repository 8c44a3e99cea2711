#pragma once

#include "parameter_view_gui/model/INavigationArea.h"
#include "parameter_view_gui/model/IUIController.h"
#include "platform/xml/Node.h"

#include <string>

namespace gui {

// Turns a DTM's layout description into navigation entries and views. The controller gets the views, and must
// outlive them.
class CLayoutDescriptionParser {
public:
    CLayoutDescriptionParser(HWND parent, IUIController& controller, INavigationArea& navigation);

    // Ignores a text that is no XML. Throws when a view cannot be built; what was built before it stays.
    void Parse(const std::wstring& layout);

private:
    bool ParseNavigationArea(const xml::Node& document);
    void ParseEntry(HTREEITEM parent, const xml::Node& entry, int depth);
    void ParseApplicationArea(const xml::Node& document);

    HWND m_parent;
    IUIController& m_controller;
    INavigationArea& m_navigation;
};

} // namespace gui
