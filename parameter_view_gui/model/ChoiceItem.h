#pragma once

#include <string>

namespace gui {

// One entry of a combo box or an option control.
struct CChoiceItem {
    std::wstring caption;
    std::wstring tag; // stands for the entry in the data set

    bool operator==(const CChoiceItem&) const = default;
};

} // namespace gui
