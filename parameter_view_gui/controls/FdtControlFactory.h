#pragma once

#include "parameter_view_gui/controls/FdtControlBase.h"

#include <memory>

namespace gui {

// Makes the controls of one view from their elements in the layout description.
class CFdtControlFactory {
public:
    CFdtControlFactory(IControlHost& view, IUIContext& controller, int labelWidth = DefaultLabelWidth)
        : m_site{view, controller, labelWidth}
    {}

    // Null for a node that is no control element, and for an image that cannot be loaded.
    // Throws when a size, a length, a group type or a flag doesn't convert.
    std::unique_ptr<IFdtControl> CreateControl(const xml::Node& node) const;

private:
    ControlSite m_site;
};

} // namespace gui
