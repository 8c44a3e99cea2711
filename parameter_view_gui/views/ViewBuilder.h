#pragma once

#include "parameter_view_gui/model/IApplicationView.h"
#include "parameter_view_gui/model/IUIController.h"
#include "platform/xml/Node.h"

#include <memory>

namespace gui {

// Makes the view of a GenericView or TabbedContainer element, with all its controls; null for any other element.
// Throws when one of their attributes doesn't convert.
std::unique_ptr<IApplicationView> BuildView(HWND parent, const xml::Node& element, IUIContext& controller);

} // namespace gui
