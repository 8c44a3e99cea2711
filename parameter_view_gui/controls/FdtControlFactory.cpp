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
#include <type_traits>

namespace gui {
namespace {

constexpr int FirstAutomaticId = 20000;
constexpr int SecondColumn = 1;
constexpr std::wstring_view ControlWidthPath = L"./OverwriteSize/@controlWidth";
constexpr std::wstring_view ControlHeightPath = L"./OverwriteSize/@controlHeight";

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

// The steps that make a control from its element, each reading one attribute or doing one thing. A step that the
// class cannot take does not compile.
void SetWidth(CFdtControlBase& control, const xml::Node& element, int smallest)
{
    if (const int width = ReadStrict(element, ControlWidthPath); width >= smallest)
        control.SetControlWidth(width);
}

void SetHeight(CFdtControlBase& control, const xml::Node& element, int smallest)
{
    if (const int height = ReadStrict(element, ControlHeightPath); height >= smallest)
        control.SetControlHeight(height);
}

constexpr auto WidthOrZero = [](auto& control, const xml::Node& element) { SetWidth(control, element, 0); };
constexpr auto HeightOrZero = [](auto& control, const xml::Node& element) { SetHeight(control, element, 0); };
constexpr auto Width = [](auto& control, const xml::Node& element) { SetWidth(control, element, 1); };
constexpr auto Height = [](auto& control, const xml::Node& element) { SetHeight(control, element, 1); };

// A static text has no label to heighten, but refuses a number that doesn't read, as the others do.
constexpr auto LabelLines = [](auto& control, const xml::Node& element) {
    const int lines = ReadStrict(element, L"./OverwriteLabelLines/@labelLines", L"1");
    if constexpr (std::is_base_of_v<CFdtValueControl, std::remove_cvref_t<decltype(control)>>)
        control.SetLabelLines(lines);
};

constexpr auto StringLength = [](auto& control, const xml::Node& element) {
    if (const int length = ReadStrict(element, L"./@stringLength"); length > 0) {
        control.SetStringLength(length);
        control.SetAutoSize(GetNodeText(element, L"./@autoSize") == L"1");
    }
};

constexpr auto Choices = [](auto& control, const xml::Node& element) {
    control.SetChoices(CChoiceCollection::FromXml(element));
};

constexpr auto Enumerators = [](auto& control, const xml::Node& element) {
    control.SetEnumerators(ReadEnumerators(element));
};

constexpr auto ImageSource = [](auto& image, const xml::Node& element) {
    if (const std::wstring path = GetNodeText(element, L"./@imagePath"); !path.empty())
        image.SetImagePath(path);
    else
        image.SetResourceId(ReadLenient(element, L"./@resourceId"));
};

constexpr auto ImageSize = [](auto& image, const xml::Node& element) {
    image.SetSize(ReadLenient(element, L"./@width"), ReadLenient(element, L"./@height"));
};

constexpr auto ActionId = [](auto& control, const xml::Node& element) {
    control.SetActionId(ReadLenient(element, L"./@actionId", L"-1"));
};

constexpr auto Create = [](auto& control, const xml::Node&) { control.Create(); };

// False: there is no control.
constexpr auto DropWithoutBitmap = [](auto& image, const xml::Node&) { return image.HasBitmap(); };

constexpr auto LockedWhenDisabled = [](auto& control, const xml::Node& element) {
    if (GetNodeText(element, L"./@enabled", L"1") != L"1")
        control.LockDisabled();
};

constexpr auto Label = [](auto& control, const xml::Node& element) {
    control.SetLabel(GetNodeText(element, L"./@label"));
};

constexpr auto Tag = [](auto& control, const xml::Node& element) { control.SetTag(GetNodeText(element, L"./@tag")); };

constexpr auto Unit = [](auto& control, const xml::Node& element) {
    control.SetUnit(GetNodeText(element, L"./@unit"));
};

constexpr auto NewRow = [](auto& control, const xml::Node& element) {
    control.SetNewRow(GetNodeText(element, L".//Location/@newRow") != L"0");
};

constexpr auto Column = [](auto& control, const xml::Node& element) { control.SetColumn(ReadColumn(element)); };

constexpr auto Location = [](auto& control, const xml::Node& element) {
    const int x = ReadLenient(element, L".//Location/@x");
    const int y = ReadLenient(element, L".//Location/@y");
    if (x != 0 || y != 0)
        control.MoveTo(x, y);
};

constexpr auto GroupType = [](auto& control, const xml::Node& element) {
    control.SetGroupType(ReadStrict(element, L"./@groupType", L"0"));
};

constexpr auto Validator = [](auto& control, const xml::Node& element) { control.ReadValidator(element); };

// The element serves as the control's first control data.
constexpr auto UpdateFromElement = [](auto& control, const xml::Node& element) { control.Update(element); };

template <auto... steps>
struct Steps {};

// Each kind's steps, in their order. A button's own "enabled" step is left out: the update from its element that
// follows sets the same state.
using TextSteps = Steps<WidthOrZero, HeightOrZero, LabelLines, StringLength, Create, LockedWhenDisabled, Label, Tag,
                        Unit, NewRow, Column, Location, GroupType, Validator>;
using ButtonSteps = Steps<Create, ActionId, Label, Tag, NewRow, Column, Location, UpdateFromElement, GroupType>;
using ComboBoxSteps = Steps<Width, LabelLines, Create, LockedWhenDisabled, Label, Tag, Unit, NewRow, Column, Location,
                            Choices, GroupType>;
using ImageSteps =
    Steps<ImageSource, ImageSize, ActionId, Create, DropWithoutBitmap, NewRow, Column, Location, GroupType, Label, Tag>;
using BitEnumeratedSteps = Steps<LabelLines, Enumerators, Create, Label, Tag, NewRow, Column, Location,
                                 LockedWhenDisabled, Validator, GroupType>;
using CaptionSteps = Steps<Width, Height, Create, Label, Tag, NewRow, Column, Location, GroupType>;
using StaticTextSteps = Steps<Width, Height, LabelLines, Create, Label, Tag, NewRow, Column, Location, GroupType>;
using OptionSteps =
    Steps<LabelLines, Choices, Create, Label, Tag, NewRow, Column, Location, LockedWhenDisabled, GroupType>;
using IPAddressSteps =
    Steps<Create, Label, Tag, NewRow, Column, Location, LockedWhenDisabled, GroupType, UpdateFromElement>;

// False ends the build.
template <class Class>
bool Run(const auto& step, Class& control, const xml::Node& element)
{
    if constexpr (std::is_void_v<decltype(step(control, element))>) {
        step(control, element);
        return true;
    } else {
        return step(control, element);
    }
}

// The control under construction goes with an error, and with a step that finds it can't be made.
template <class Class, auto... steps>
Control Build(const xml::Node& element, const ControlSite& site, Steps<steps...> /*kind*/)
{
    auto control = std::make_unique<Class>(ReadControlId(element), site);
    const bool made = (Run(steps, *control, element) && ...);
    return made ? std::move(control) : nullptr;
}

template <class Class, class KindSteps>
Control Make(const xml::Node& element, const ControlSite& site)
{
    return Build<Class>(element, site, KindSteps{});
}

struct ControlElement {
    std::wstring_view name;
    Control (*make)(const xml::Node&, const ControlSite&);
};

constexpr ControlElement ControlElements[] = {
    {CFdtTextControl::TypeName, Make<CFdtTextControl, TextSteps>},
    {CFdtPackedAsciiControl::TypeName, Make<CFdtPackedAsciiControl, TextSteps>},
    {CFdtButtonControl::TypeName, Make<CFdtButtonControl, ButtonSteps>},
    {CFdtComboBoxControl::TypeName, Make<CFdtComboBoxControl, ComboBoxSteps>},
    {CFdtImageControl::TypeName, Make<CFdtImageControl, ImageSteps>},
    {CFdtBitEnumeratedControl::TypeName, Make<CFdtBitEnumeratedControl, BitEnumeratedSteps>},
    {CFdtCaptionControl::TypeName, Make<CFdtCaptionControl, CaptionSteps>},
    {CFdtStaticTextControl::TypeName, Make<CFdtStaticTextControl, StaticTextSteps>},
    {CFdtOptionControl::TypeName, Make<CFdtOptionControl, OptionSteps>},
    {CFdtIPAddressControl::TypeName, Make<CFdtIPAddressControl, IPAddressSteps>},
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
