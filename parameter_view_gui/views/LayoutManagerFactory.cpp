#include "parameter_view_gui/views/LayoutManagerFactory.h"

#include "parameter_view_gui/views/LayoutManagers.h"

namespace gui {

std::unique_ptr<ILayoutManager> CLayoutManagerFactory::Create(std::wstring_view name, IApplicationViewLayout& view,
                                                              bool verticalDivider)
{
    if (name == L"SingleColumnLayout")
        return std::make_unique<CSingleColumnLayout>(view);
    if (name == L"DoubleColumnLayout")
        return std::make_unique<CDoubleColumnLayout>(view, verticalDivider);
    if (name == L"DummyLayout")
        return std::make_unique<CDummyLayout>(view);
    return nullptr;
}

} // namespace gui
