#pragma once

#include <string>

namespace testbench {

// What a DTM gives its page.
struct PageContents {
    std::wstring layout;
    std::wstring dataSet;
};

PageContents ShowcasePage();

// Like those of our own DTMs.
PageContents ProfibusHeadPage();
PageContents ProfinetHeadPage();
PageContents ProfibusMasterPage();

} // namespace testbench
