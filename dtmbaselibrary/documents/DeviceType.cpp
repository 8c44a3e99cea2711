/*
 * Reads one fdt:DtmDeviceType element through queries relative to it. The element comes from a
 * text, through LoadFromXML, or from another document, through Attach, and then this object works
 * on that document's own node. Getters fetch it through Element, which throws NotInitialized when
 * there is none. The lookups for data set format, pictures and documents run inside LookUpOrLog,
 * so an error there is logged and gives an empty answer, while the plain attribute getters let it
 * through.
 */
#include "dtmbaselibrary/documents/DeviceType.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/XMLComparer.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

#include <algorithm>
#include <array>

namespace {

// A missing attribute and an empty one look alike to the callers. PathForState and GetDeviceIcon
// rely on it for pictures without a state.
std::wstring AttributeOf(const xml::Node& element, std::wstring_view name)
{
    return element.Attribute(name).value_or(L"");
}

// What the lookup gives, or nothing when it fails.
template <class Lookup>
auto LookUpOrLog(const CLocation& location, Lookup lookup)
{
    // Stays default-constructed if the lookup throws: an empty string, or no document. Callers
    // fetch the element before they come here, so NotInitialized still reaches them.
    decltype(lookup()) result;
    LogErrors(L"", location, [&] { result = lookup(); });
    return result;
}

// Goes from text through an automation date to the short format of the current user. A text that
// can't be converted is an error and isn't returned unchanged.
std::wstring FormatShortDate(const std::wstring& text)
{
    constexpr int MaximumLength = 255;

    com::Variant date = com::TextVariant(text);
    com::Check(VariantChangeType(&date, &date, 0, VT_DATE));
    SYSTEMTIME time{};
    std::array<wchar_t, MaximumLength + 1> formatted{};
    if (!VariantTimeToSystemTime(date.date, &time) ||
        !GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, formatted.data(), MaximumLength))
        com::Throw(E_INVALIDARG);
    return formatted.data();
}

// Takes the first picture whose state is exactly equal. Without a match the path is empty.
std::wstring PathForState(const std::vector<xml::Node>& pictures, const std::wstring& state)
{
    const auto picture = std::ranges::find(
        pictures, state, [](const xml::Node& node) { return AttributeOf(node, L"deviceGraphicState"); });
    return picture == pictures.end() ? L"" : AttributeOf(*picture, L"path");
}

xml::Node FindDocument(const xml::Node& deviceType, DocumentClassification classification, unsigned long languageId)
{
    const std::wstring documents =
        L".//fdt:DtmDocument[@documentClassification='" + DocumentClassificationToString(classification) + L"']";
    // Language 0 accepts the first document of the classification. So does a device type where no
    // document, of whatever classification, names a language. Otherwise the match is strict: with
    // documents for 1033 and 1031, a request for 1036 finds nothing.
    if (languageId == 0 || !deviceType.Select(L".//fdt:DtmDocument[@documentLanguageId]"))
        return deviceType.Select(documents);
    return deviceType.SelectWhere(documents, L"documentLanguageId", CConversions::to_string(languageId));
}

// The first child found decides, in the order file, URL, program, and only a program has
// parameters. An entry with none of them gives the same empty result as no entry.
std::optional<DtmDocument> ReadDocument(const xml::Node& document)
{
    if (!document)
        return std::nullopt;
    const std::wstring label = AttributeOf(document, L"label");
    if (const xml::Node file = document.Select(L"fdt:DocumentFile"))
        return DtmDocument{DocumentKind::File, label, AttributeOf(file, L"file"), {}};
    if (const xml::Node url = document.Select(L"fdt:DocumentUrl"))
        return DtmDocument{DocumentKind::Url, label, AttributeOf(url, L"url"), {}};
    if (const xml::Node exe = document.Select(L"fdt:DocumentExe"))
        return DtmDocument{DocumentKind::Program, label, AttributeOf(exe, L"file"), AttributeOf(exe, L"parameters")};
    return std::nullopt;
}

} // namespace

CDeviceType::CDeviceType(const std::wstring& text, IDTMStatus* status) : m_status(status)
{
    CDeviceType::LoadFromXML(text);
    // Set last, because LoadFromXML ends in Attach, which clears the flag.
    m_dirty = true;
}

void CDeviceType::Attach(xml::Node element, IDTMStatus* status)
{
    m_element = std::move(element);
    m_status = status;
    m_dirty = false;
}

void CDeviceType::LoadFromXML(const std::wstring& text)
{
    GetLogger().Log(LogLevel::LibraryTrace, L"", "CDeviceType::LoadFromXML");
    RethrowErrors("CDeviceType::ReadFromXML", [&] {
        xml::Node element = GetXMLLoader()
                                .LoadFromString(text, Validation::Off, GetFdtCommonNamespaceManager())
                                .Select(L"//fdt:DtmDeviceType");
        // Checked before Attach, so a text without a device type leaves the current element in
        // place.
        if (!element)
            throw CBaseException("CDeviceType::ReadFromXML", ErrorCode::InvalidXmlFormat, text);
        Attach(std::move(element), m_status);
    });
}

std::wstring CDeviceType::GetXML() const
{
    return Element("CDeviceType::WriteToXML").Xml();
}

// A clone, because a node has one place in a tree: inserting the original elsewhere would take it
// out of its document.
xml::Node CDeviceType::GetNode() const
{
    return Element("CDeviceType::GetNode").Clone();
}

bool CDeviceType::IsEqual(const CDeviceType& other) const
{
    return CXMLComparer::Compare(m_element, other.m_element);
}

// The name must be there, unlike vendor, version and date.
std::wstring CDeviceType::GetVerInfo_Name() const
{
    return CXMLUtilities::GetNodeValue(Element("CDeviceType::GetVerInfo_Name"), L"fdt:VersionInformation/@name",
                                       Presence::Required);
}

std::wstring CDeviceType::GetVerInfo_Vendor() const
{
    return Value("CDeviceType::GetVerInfo_Vendor", L"fdt:VersionInformation/@vendor");
}

std::wstring CDeviceType::GetVerInfo_Version() const
{
    return Value("CDeviceType::GetVerInfo_Version", L"fdt:VersionInformation/@version");
}

std::wstring CDeviceType::GetVerInfo_Date(DateFormat format) const
{
    const xml::Node date = Element("CDeviceType::GetVerInfo_Date").Select(L"fdt:VersionInformation/@date");
    if (!date)
        return {};
    // Only UserLocale parses the value, so one that isn't a date raises an error there and comes
    // back as written otherwise.
    return format == DateFormat::UserLocale ? FormatShortDate(date.Value()) : date.Value();
}

std::wstring CDeviceType::GetDeviceTypeInformation() const
{
    return Value("CDeviceType::GetDeviceTypeInformation", L"@deviceTypeInformation");
}

std::wstring CDeviceType::GetDeviceTypeInformationPath() const
{
    return Value("CDeviceType::GetDeviceTypeInformationPath", L"@deviceTypeInformationPath");
}

std::wstring CDeviceType::GetSubDeviceType() const
{
    return Value("CDeviceType::GetSubDeviceType", L"@subDeviceType");
}

std::wstring CDeviceType::GetDtmDevTypeID() const
{
    return Value("CDeviceType::GetDtmDevTypeID", L"@dtmDevTypeID");
}

unsigned long CDeviceType::GetDtmDevTypeIDVersion() const
{
    return CConversions::to_ulong(Value("CDeviceType::GetDtmDevTypeIDVersion", L"@dtmDevTypeIDVersion"));
}

unsigned long CDeviceType::GetManufacturerId() const
{
    return CConversions::to_ulong(Value("CDeviceType::GetManufacturerId", L"@manufacturerId"));
}

unsigned long CDeviceType::GetDeviceTypeId() const
{
    return CConversions::to_ulong(Value("CDeviceType::GetDeviceTypeId", L"@deviceTypeId"));
}

std::wstring CDeviceType::GetCurrentDataSetFormat() const
{
    const CLocation location = "CDeviceType::GetCurrentDataSetFormat";
    const xml::Node& element = Element(location);
    return LookUpOrLog(location, [&] {
        return CXMLUtilities::GetAttributeValue(element, L".//fdt:DataSetFormats/fdt:Current", L"dataSetID",
                                                Presence::Optional);
    });
}

std::wstring CDeviceType::GetDeviceIcon(DeviceGraphicState state) const
{
    const CLocation location = "CDeviceType::GetDeviceIcon";
    const xml::Node& element = Element(location);
    return LookUpOrLog(location, [&] {
        const std::vector<xml::Node> icons = element.SelectAll(L".//fdt:DeviceIcon");
        // A single icon without a state stands for every state, so its path is given whatever
        // state is asked for. With two icons, or one that names a state, the state has to match.
        const bool oneForAll = icons.size() == 1 && AttributeOf(icons.front(), L"deviceGraphicState").empty();
        return PathForState(icons, oneForAll ? L"" : GraphicStateText(state));
    });
}

std::wstring CDeviceType::GetDeviceBitmap(DeviceGraphicState state) const
{
    const CLocation location = "CDeviceType::GetDeviceBitmap";
    const xml::Node& element = Element(location);
    // Bitmaps have no such rule: a single one without a state is found only when the state asked
    // for has no text.
    return LookUpOrLog(
        location, [&] { return PathForState(element.SelectAll(L".//fdt:DeviceBitmap"), GraphicStateText(state)); });
}

std::optional<DtmDocument> CDeviceType::GetDtmDocument(DocumentClassification classification,
                                                       unsigned long languageId) const
{
    const CLocation location = "CDeviceType::GetDtmDocument";
    const xml::Node& element = Element(location);
    return LookUpOrLog(location, [&] { return ReadDocument(FindDocument(element, classification, languageId)); });
}

const xml::Node& CDeviceType::Element(const CLocation& location) const
{
    if (!m_element)
        throw CBaseException(location, ErrorCode::NotInitialized);
    return m_element;
}

// The query starts at the element, not at the document root, so other device types in an attached
// document don't answer.
std::wstring CDeviceType::Value(const CLocation& location, const std::wstring& query) const
{
    return CXMLUtilities::GetNodeValue(Element(location), query, Presence::Optional);
}

// No state becomes an empty text, which PathForState matches with pictures that name none.
std::wstring CDeviceType::GraphicStateText(DeviceGraphicState state)
{
    return state ? DeviceDiagnosisOemToString(*state) : L"";
}
