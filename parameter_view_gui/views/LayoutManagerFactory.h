#pragma once

#include "parameter_view_gui/views/ILayoutManager.h"

#include <memory>
#include <string_view>

namespace gui {

class CLayoutManagerFactory {
public:
    // "SingleColumnLayout", "DoubleColumnLayout" or "DummyLayout"; null for any other name.
    static std::unique_ptr<ILayoutManager> Create(std::wstring_view name, IApplicationViewLayout& view,
                                                  bool verticalDivider);
};

} // namespace gui
