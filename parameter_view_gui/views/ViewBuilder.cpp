#include "parameter_view_gui/views/ViewBuilder.h"

#include "parameter_view_gui/controls/FdtControlFactory.h"
#include "parameter_view_gui/text/ValueConversions.h"
#include "parameter_view_gui/text/XmlFunctions.h"
#include "parameter_view_gui/views/ApplicationViewBase.h"
#include "parameter_view_gui/views/GenericTabbedApplicationView.h"
#include "parameter_view_gui/views/LayoutManagerFactory.h"
#include "platform/window/Gdi.h"

#include <algorithm>

namespace gui {
namespace {

ViewIdentity ReadIdentity(const xml::Node& element)
{
    ViewIdentity identity{LenientULong(GetNodeText(element, L"./@viewId"))};
    com::Guard([&] { identity.helpContextId = TextToULong(GetNodeText(element, L"./@helpContextId", L"0")); });
    return identity;
}

bool ReadVerticalDivider(const xml::Node& element)
{
    bool divider = true;
    com::Guard([&] { divider = TextToLong(GetNodeText(element, L"./@verticalDivider", L"0")) != 0; });
    return divider;
}

int MeasureLabelWidth(const xml::Node& element, HWND view)
{
    LONG widest = 0;
    for (const xml::Node& label : element.SelectAll(L"./*/@label"))
        widest = std::max(widest, win::TextExtent(view, label.Value()).cx);
    return widest;
}

int LabelWidthOf(const xml::Node& element, HWND view, int inherited)
{
    return TextToBool(GetNodeText(element, L"./@autoSizeLables")) ? MeasureLabelWidth(element, view) : inherited;
}

template <class View>
std::unique_ptr<View> CreateGenericView(HWND parent, const xml::Node& element, IUIContext& controller, int labelWidth)
{
    auto view = std::make_unique<View>(parent, ReadIdentity(element), controller);
    view->SetLayoutManager(CLayoutManagerFactory::Create(GetNodeText(element, L"./@layoutManager", L"DummyLayout"),
                                                         *view, ReadVerticalDivider(element)));
    const CFdtControlFactory factory(*view, controller, LabelWidthOf(element, view->GetHwnd(), labelWidth));
    for (const xml::Node& child : element.ChildElements())
        view->AddControl(factory.CreateControl(child));
    if (ILayoutManager* manager = view->GetLayoutManager())
        manager->Layout();
    // A control that the data set doesn't mention must be read-only too for a user who may not edit.
    view->UpdateEnabled();
    return view;
}

std::unique_ptr<IApplicationView> CreateTabbedContainer(HWND parent, const xml::Node& element, IUIContext& controller)
{
    auto container = std::make_unique<CGenericTabbedApplicationView>(parent, ReadIdentity(element), controller);
    const HWND window = container->GetHwnd();
    const int labelWidth = LabelWidthOf(element, window, DefaultLabelWidth);
    for (const xml::Node& page : element.SelectAll(L"./GenericView")) {
        container->AddPage(GetNodeText(page, L"./@label", L"GenericView"),
                           CreateGenericView<CGenericTabbedPage>(window, page, controller, labelWidth));
    }
    return container;
}

} // namespace

std::unique_ptr<IApplicationView> BuildView(HWND parent, const xml::Node& element, IUIContext& controller)
{
    const std::wstring name = element.Name();
    if (name == L"GenericView")
        return CreateGenericView<CGenericApplicationView>(parent, element, controller, DefaultLabelWidth);
    if (name == L"TabbedContainer")
        return CreateTabbedContainer(parent, element, controller);
    return nullptr;
}

} // namespace gui
