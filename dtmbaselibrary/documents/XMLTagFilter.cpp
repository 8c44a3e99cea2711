#include "dtmbaselibrary/documents/XMLTagFilter.h"

#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

#include <algorithm>
#include <span>

namespace {

constexpr std::wstring_view NewApplicationIds[] = {L"fdtIdentify", L"fdtCalibration", L"fdtMainOperation",
                                                   L"fdtNetworkManagement"};

// clang-format off
constexpr std::wstring_view NewClassifications[] = {
    L"universal", L"analyser", L"remoteIO", L"analogCombinedIO", L"digitalCombinedIO", L"recorder", L"controller",
    L"angle", L"limitSwitch", L"converter", L"motor", L"switchboard", L"circuitBreaker", L"powerMonitoring",
    L"distributionPanel", L"contactor", L"protectionStarter", L"softStarter", L"drive", L"axisControl",
    L"motorControlCenter", L"controlValve", L"electrical", L"density", L"quality", L"speedOrRotaryFrequency",
    L"radiation", L"weightMass", L"distanceOrPositionPresence", L"pushButton", L"joystick", L"keypad", L"pilotLight",
    L"stackLight", L"display", L"combinedButtonsAndLights", L"operatorStation", L"generalInput", L"generalOutput",
    L"combinedInputOutput", L"relay", L"timer", L"scanner", L"programmableController",
};
// clang-format on

bool IsAmong(std::span<const std::wstring_view> values, std::wstring_view value)
{
    return std::ranges::find(values, value) != values.end();
}

std::wstring Quoted(const std::wstring& name)
{
    return L'"' + name + L'"';
}

// Edits one document and logs each edit. One that fails is logged too, and the filter goes on.
class CEditor {
public:
    CEditor(std::wstring tag, std::wstring documentName) : m_tag(std::move(tag)), m_document(std::move(documentName)) {}

    CEditor For(const std::wstring& documentName) const { return {m_tag, documentName}; }
    const std::wstring& GetTag() const { return m_tag; }

    void RemoveAttribute(const xml::Node& element, const std::wstring& name, LogLevel level = LogLevel::Info) const
    {
        Edit("CXMLTagFilterBase::RemoveXMLAttribute", level, [&] {
            CXMLUtilities::RemoveXMLAttribute(element, name);
            return L"Removed attribute " + Quoted(name) + L" from node " + Quoted(element.Name()) + L" in ";
        });
    }

    void Remove(const xml::Node& element, LogLevel level = LogLevel::Info) const
    {
        Edit("CXMLTagFilterBase::RemoveXMLElement", level, [&] {
            CXMLUtilities::RemoveXMLElement(element);
            return L"Removed element " + Quoted(element.Name()) + L" from ";
        });
    }

    void Replace(const xml::Node& element, const xml::Node& replacement) const
    {
        Edit("CXMLTagFilterBase::ReplaceXMLElement", LogLevel::Warning, [&] {
            CXMLUtilities::ReplaceXMLElement(element, replacement);
            return L"Replaced element " + Quoted(element.Name()) + L" with " + Quoted(replacement.Name()) + L" from ";
        });
    }

    void RemoveFirst(const xml::Node& node, std::wstring_view query) const
    {
        if (const xml::Node element = node.Select(query))
            Remove(element);
    }

    void RemoveEach(const xml::Node& node, std::wstring_view query) const
    {
        for (const xml::Node& element : node.SelectAll(query))
            Remove(element);
    }

    void RemoveAllButFirst(const xml::Node& node, std::wstring_view query) const
    {
        const std::vector<xml::Node> elements = node.SelectAll(query);
        for (size_t i = 1; i < elements.size(); ++i)
            Remove(elements[i], LogLevel::Warning);
    }

private:
    // The edit returns the start of its message.
    template <class Work>
    void Edit(const CLocation& location, LogLevel level, Work edit) const
    {
        LogErrors(m_tag, location.Unnamed(), [&] { GetLogger().Log(level, m_tag, location, edit() + m_document); });
    }

    std::wstring m_tag;
    std::wstring m_document;
};

// FDT 1.2 knows one icon, without a state.
void KeepOneIcon(const CEditor& editor, const xml::Node& deviceType)
{
    const std::vector<xml::Node> icons = deviceType.SelectAll(L".//fdt:DeviceIcon");
    auto kept =
        std::ranges::find_if(icons, [](const xml::Node& icon) { return !icon.Attribute(L"deviceGraphicState"); });
    if (kept == icons.end() && !icons.empty()) {
        kept = icons.begin();
        editor.RemoveAttribute(*kept, L"deviceGraphicState");
    }
    for (auto icon = icons.begin(); icon != icons.end(); ++icon) {
        if (icon != kept)
            editor.Remove(*icon);
    }
}

void FilterDeviceType(const CEditor& documentEditor, const xml::Node& deviceType)
{
    if (!deviceType)
        return;
    const CEditor editor = documentEditor.For(L"fdt:DtmDeviceType");
    LogErrors(editor.GetTag(), "", [&] {
        editor.RemoveAttribute(deviceType, L"deviceTypeInformationPath");
        if (IsAmong(NewClassifications, deviceType.Attribute(L"classificationId").value_or(L"")))
            editor.RemoveAttribute(deviceType, L"classificationId");
        editor.RemoveAttribute(deviceType, L"dtmDevTypeID");
        editor.RemoveAttribute(deviceType, L"dtmDevTypeIDVersion");
        editor.RemoveEach(deviceType, L".//fdt:BusCategories/fdt:BusCategory/fdt:PhysicalLayer");
        KeepOneIcon(editor, deviceType);
        editor.RemoveFirst(deviceType, L".//fdt:DtmDocuments");
        editor.RemoveEach(deviceType, L".//fdt:DeviceBitmap");
        editor.RemoveFirst(deviceType, L".//fdt:ClassificationIds");
        editor.RemoveFirst(deviceType, L".//fdt:DataSetFormats");
        editor.RemoveFirst(deviceType, L"(.//fdt:DeviceTypeVariants|.//fdt:DeviceTypeVariant)");
    });
}

void FilterParameters(const CEditor& editor, const xml::Document& document)
{
    editor.RemoveAttribute(document.Select(L"//FDT"), L"fdt:modifiedInDevice");
    FilterDeviceType(editor, document.Select(L"//FDT/fdt:DtmDeviceType"));
    editor.RemoveEach(document, L"//fdt:ChannelInformation");
    editor.RemoveAllButFirst(document, L"//DtmDevice/BusInformation");
    for (const xml::Node& bus : document.SelectAll(L"//BusInformation")) {
        editor.RemoveAttribute(bus, L"fdt:busCategory");
        editor.RemoveFirst(bus, L"fdt:BusRedundancy");
        editor.RemoveAllButFirst(bus, L"(SlaveAddress|MasterSlaveBus|UserDefinedBus)");
    }
    editor.RemoveEach(document, L"//fdt:SemanticInformation");
    editor.RemoveEach(document, L"(//fdt:LowerRawValue|//fdt:UpperRawValue)");
    editor.RemoveEach(document, L"(//fdt:LowerRange/fdt:StringData|//fdt:LowerRange/fdt:TimeData|"
                                L"//fdt:UpperRange/fdt:StringData|//fdt:UpperRange/fdt:TimeData)");
}

void FilterInformation(const CEditor& editor, const xml::Document& document)
{
    editor.RemoveFirst(document, L"//DtmSchemaPaths");
    const xml::Node version = document.Select(L"//FDTVersion");
    editor.RemoveAttribute(version, L"release");
    editor.RemoveAttribute(version, L"build");
    for (const xml::Node& deviceType : document.SelectAll(L"//DtmDeviceTypes/fdt:DtmDeviceType"))
        FilterDeviceType(editor, deviceType);
}

// A plain function or group to stand in for a standard one that FDT 1.2 lacks; empty for one that it has.
xml::Node CreatePlainCopy(const CEditor& editor, const xml::Node& standard, const std::wstring& name)
{
    const std::wstring idElement = L"./appId:ApplicationId";
    const std::wstring id = CXMLUtilities::GetAttributeValue(standard, idElement, L"applicationId", Presence::Optional);
    if (!IsAmong(NewApplicationIds, id))
        return {};
    xml::Node copy = CXMLUtilities::CloneNode(standard, name);
    copy.SetAttribute(L"label", id);
    editor.Remove(copy.Select(idElement), LogLevel::Warning);
    return copy;
}

void RenameAttribute(const CEditor& editor, const xml::Node& element, const std::wstring& from, const std::wstring& to)
{
    if (const std::optional<std::wstring> value = element.Attribute(from)) {
        element.SetAttribute(to, *value);
        editor.RemoveAttribute(element, from, LogLevel::Warning);
    }
}

void FilterFunctions(const CEditor& editor, const xml::Document& document)
{
    editor.RemoveAttribute(document.Select(L"//FDT"), L"defaultFunctionId");
    for (const xml::Node& group : document.SelectAll(L"(//Functions|//StandardFunctions)"))
        editor.RemoveAttribute(group, L"moduleId");
    for (const xml::Node& group : document.SelectAll(L"//StandardFunctions")) {
        if (const xml::Node plain = CreatePlainCopy(editor, group, L"Functions"))
            editor.Replace(group, plain);
    }
    for (const xml::Node& function : document.SelectAll(L"//StandardFunction")) {
        if (const xml::Node plain = CreatePlainCopy(editor, function, L"Function")) {
            RenameAttribute(editor, plain, L"printableStandardFunction", L"printable");
            RenameAttribute(editor, plain, L"resizableStandardFunction", L"resizable");
            editor.Replace(function, plain);
        }
    }
    for (const xml::Node& id : document.SelectAll(L"//Function/appId:FDTApplicationIds/appId:ApplicationId")) {
        if (IsAmong(NewApplicationIds, id.Attribute(L"applicationId").value_or(L"")))
            editor.Remove(id, LogLevel::Warning);
    }
}

std::wstring Filter(const std::wstring& text, const CEditor& editor,
                    void (*steps)(const CEditor&, const xml::Document&))
{
    std::wstring result = text;
    LogErrors(editor.GetTag(), "", [&] {
        const xml::Document document =
            GetXMLLoader().LoadFromString(text, Validation::Off, GetFdtCommonNamespaceManager());
        steps(editor, document);
        result = document.Xml();
    });
    return result;
}

} // namespace

std::wstring CXMLTagFilter_1_2::FilterParameterDocument(const std::wstring& text) const
{
    return Filter(text, {m_status.GetTag(), L"ParameterDocument"}, FilterParameters);
}

std::wstring CXMLTagFilter_1_2::FilterInformationDocument(const std::wstring& text) const
{
    return Filter(text, {m_status.GetTag(), L"InformationDocument"}, FilterInformation);
}

std::wstring CXMLTagFilter_1_2::FilterFunctionsDocument(const std::wstring& text) const
{
    return Filter(text, {m_status.GetTag(), L"FunctionsDocument"}, FilterFunctions);
}
