#include "VormoDTMCommon/family/ViewLayout.h"

namespace {

std::wstring OpenControl(const std::wstring& element, int id, const ViewItem& item)
{
    return L"\t\t\t<" + element + L" controlId='" + std::to_wstring(id) + L"' label='" + item.label + L"'";
}

} // namespace

std::wstring WideTextControlXML(int id, const ViewItem& item)
{
    return OpenControl(L"FdtTextControl", id, item) + L" tag='" + item.tag +
           L"'>\t\t\t\t<OverwriteSize controlWidth='200' />\t\t\t</FdtTextControl>";
}

std::wstring TextControlXML(int id, const ViewItem& item, Editable editable, int length)
{
    return OpenControl(L"FdtTextControl", id, item) + L" enabled = '" + (editable == Editable::Yes ? L"1" : L"0") +
           L"' tag='" + item.tag + L"' stringLength='" + std::to_wstring(length) + L"' />";
}

std::wstring IPAddressControlXML(int id, const ViewItem& item)
{
    return OpenControl(L"FdtIPAddressControl", id, item) + L" tag='" + item.tag + L"' />";
}

std::wstring IdentificationControlsXML(int firstId)
{
    return WideTextControlXML(firstId, NameItem) + WideTextControlXML(firstId + 1, ManufacturerItem);
}

std::wstring LayoutDescriptionXML(const std::wstring& navigationLabel, const std::wstring& controls)
{
    return L"<UILayoutDescription>\t<NavigationArea hide='1'>\t\t<Entry label='" + navigationLabel +
           L"' assignedApplicationViewId='0' >\t\t\t<Entry label='Parameters' assignedApplicationViewId='1' />"
           L"\t\t</Entry>\t</NavigationArea>\t<ApplicationArea>"
           L"\t\t<GenericView viewId='1' layoutManager='SingleColumnLayout'>" +
           controls + L"\t\t</GenericView>\t</ApplicationArea></UILayoutDescription>";
}
