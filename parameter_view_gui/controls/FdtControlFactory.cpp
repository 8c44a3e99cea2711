#include "parameter_view_gui/controls/FdtControlFactory.h"

#include "parameter_view_gui/controls/FdtBitEnumeratedControl.h"
#include "parameter_view_gui/controls/FdtButtonControl.h"
#include "parameter_view_gui/controls/FdtCaptionControl.h"
#include "parameter_view_gui/controls/FdtComboBoxControl.h"
#include "parameter_view_gui/controls/FdtIPAddressControl.h"
#include "parameter_view_gui/controls/FdtImageControl.h"
#include "parameter_view_gui/controls/FdtOptionControl.h"
#include "parameter_view_gui/controls/FdtPackedAsciiControl.h"
#include "parameter_view_gui/controls/FdtStaticTextControl.h"
#include "parameter_view_gui/text/ValueConversions.h"
#include "parameter_view_gui/text/XmlFunctions.h"

#include <atomic>

namespace gui {
namespace {

constexpr int FirstAutomaticId = 20000;
constexpr int SecondColumn = 1;
constexpr std::wstring_view ControlWidth = L"./OverwriteSize/@controlWidth";
constexpr std::wstring_view ControlHeight = L"./OverwriteSize/@controlHeight";

using Control = std::unique_ptr<IFdtControl>;

int ReadLenient(const xml::Node& element, std::wstring_view query, std::wstring_view fallback = L"0")
{
    return static_cast<int>(LenientULong(GetNodeText(element, query, fallback)));
}

int ReadStrict(const xml::Node& element, std::wstring_view query, std::wstring_view fallback = L"-1")
{
    return TextToLong(GetNodeText(element, query, fallback));
}

int ReadControlId(const xml::Node& element)
{
    static std::atomic<int> nextAutomaticId = FirstAutomaticId;
    const int declared = ReadLenient(element, L"./@controlId");
    return declared != 0 ? declared : nextAutomaticId++;
}

int ReadActionId(const xml::Node& element)
{
    return ReadLenient(element, L"./@actionId", L"-1");
}

int ReadLabelLines(const xml::Node& element)
{
    return ReadStrict(element, L"./OverwriteLabelLines/@labelLines", L"1");
}

int ReadColumn(const xml::Node& element)
{
    int column = SecondColumn;
    com::Guard([&] { column = ReadStrict(element, L".//Location/@column", L"0"); });
    return column;
}

std::vector<CBitEnumerator> ReadEnumerators(const xml::Node& element)
{
    std::vector<CBitEnumerator> enumerators;
    for (const xml::Node& bit : element.SelectAll(L".//BitEnumerator")) {
        enumerators.push_back({LenientULong(GetNodeText(bit, L"./@value")), GetNodeText(bit, L"./@label"),
                               GetNodeText(bit, L"./@tooltip")});
    }
    return enumerators;
}

void OverwriteSize(CFdtControlBase& control, const xml::Node& element, int smallest)
{
    if (const int width = ReadStrict(element, ControlWidth); width >= smallest)
        control.SetControlWidth(width);
    if (const int height = ReadStrict(element, ControlHeight); height >= smallest)
        control.SetControlHeight(height);
}

void CreateAndPlace(CFdtControlBase& control, const xml::Node& element)
{
    control.Create();
    control.SetLabel(GetNodeText(element, L"./@label"));
    control.SetTag(GetNodeText(element, L"./@tag"));
    control.SetNewRow(GetNodeText(element, L".//Location/@newRow") != L"0");
    control.SetColumn(ReadColumn(element));
    control.MoveTo(ReadLenient(element, L".//Location/@x"), ReadLenient(element, L".//Location/@y"));
    control.SetGroupType(ReadStrict(element, L"./@groupType", L"0"));
}

void CreateRow(CFdtValueControl& control, const xml::Node& element)
{
    CreateAndPlace(control, element);
    control.SetUnit(GetNodeText(element, L"./@unit"));
    if (GetNodeText(element, L"./@enabled", L"1") != L"1")
        control.LockDisabled();
}

void Build(CFdtTextControl& control, const xml::Node& element)
{
    OverwriteSize(control, element, 0);
    control.SetLabelLines(ReadLabelLines(element));
    if (const int length = ReadStrict(element, L"./@stringLength"); length > 0) {
        control.SetStringLength(length);
        control.SetAutoSize(GetNodeText(element, L"./@autoSize") == L"1");
    }
    CreateRow(control, element);
    control.ReadValidator(element);
}

void Build(CFdtComboBoxControl& control, const xml::Node& element)
{
    if (const int width = ReadStrict(element, ControlWidth); width > 0)
        control.SetControlWidth(width);
    control.SetLabelLines(ReadLabelLines(element));
    CreateRow(control, element);
    control.SetChoices(CChoiceCollection::FromXml(element));
}

void Build(CFdtOptionControl& control, const xml::Node& element)
{
    control.SetLabelLines(ReadLabelLines(element));
    control.SetChoices(CChoiceCollection::FromXml(element));
    CreateRow(control, element);
}

void Build(CFdtBitEnumeratedControl& control, const xml::Node& element)
{
    control.SetLabelLines(ReadLabelLines(element));
    control.SetEnumerators(ReadEnumerators(element));
    CreateRow(control, element);
    control.ReadValidator(element);
}

void Build(CFdtIPAddressControl& control, const xml::Node& element)
{
    CreateRow(control, element);
    control.Update(element);
}

void Build(CFdtButtonControl& control, const xml::Node& element)
{
    control.SetActionId(ReadActionId(element));
    CreateAndPlace(control, element);
    control.Update(element);
}

void Build(CFdtCaptionControl& control, const xml::Node& element)
{
    OverwriteSize(control, element, 1);
    CreateAndPlace(control, element);
}

// A static text has no label of its own to heighten, but it refuses a number of lines that doesn't read, as the
// others do.
void Build(CFdtStaticTextControl& control, const xml::Node& element)
{
    OverwriteSize(control, element, 1);
    ReadLabelLines(element);
    CreateAndPlace(control, element);
}

template <class Class>
Control Make(const xml::Node& element, const ControlSite& site)
{
    auto control = std::make_unique<Class>(ReadControlId(element), site);
    Build(*control, element);
    return control;
}

Control MakeImage(const xml::Node& element, const ControlSite& site)
{
    auto image = std::make_unique<CFdtImageControl>(ReadControlId(element), site);
    if (const std::wstring path = GetNodeText(element, L"./@imagePath"); !path.empty())
        image->SetImagePath(path);
    else
        image->SetResourceId(ReadLenient(element, L"./@resourceId"));
    image->SetSize(ReadLenient(element, L"./@width"), ReadLenient(element, L"./@height"));
    image->SetActionId(ReadActionId(element));
    CreateAndPlace(*image, element);
    return image->HasBitmap() ? std::move(image) : nullptr;
}

struct ControlElement {
    std::wstring_view name;
    Control (*make)(const xml::Node&, const ControlSite&);
};

constexpr ControlElement ControlElements[] = {
    {CFdtTextControl::TypeName, Make<CFdtTextControl>},
    {CFdtPackedAsciiControl::TypeName, Make<CFdtPackedAsciiControl>},
    {CFdtButtonControl::TypeName, Make<CFdtButtonControl>},
    {CFdtComboBoxControl::TypeName, Make<CFdtComboBoxControl>},
    {CFdtImageControl::TypeName, MakeImage},
    {CFdtBitEnumeratedControl::TypeName, Make<CFdtBitEnumeratedControl>},
    {CFdtCaptionControl::TypeName, Make<CFdtCaptionControl>},
    {CFdtStaticTextControl::TypeName, Make<CFdtStaticTextControl>},
    {CFdtOptionControl::TypeName, Make<CFdtOptionControl>},
    {CFdtIPAddressControl::TypeName, Make<CFdtIPAddressControl>},
};

} // namespace

std::unique_ptr<IFdtControl> CFdtControlFactory::CreateControl(const xml::Node& node) const
{
    if (!node || !node.IsElement())
        return nullptr;
    ControlSite site = m_site;
    site.stateTooltips = GetNodeText(node, L"//ApplicationArea/@enableIconTooltip") == L"1";
    const std::wstring name = node.Name();
    for (const ControlElement& element : ControlElements) {
        if (element.name == name)
            return element.make(node, site);
    }
    return nullptr;
}

} // namespace gui
