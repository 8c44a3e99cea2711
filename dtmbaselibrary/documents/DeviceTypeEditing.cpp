#include "dtmbaselibrary/documents/DeviceType.h"

#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/documents/Elements.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"
#include "platform/threading/Handle.h"

#include <algorithm>
#include <array>

namespace {

// The children of a device type, in the order that the schema demands.
constexpr std::array<std::wstring_view, 8> ChildOrder = {
    L"fdt:VersionInformation", L"fdt:SupportedLanguages", L"fdt:BusCategories",     L"fdt:DeviceIcon",
    L"fdt:DtmDocuments",       L"fdt:DeviceBitmap",       L"fdt:ClassificationIds", L"fdt:DataSetFormats",
};

// In front of any others of the same name.
xml::Node AddChild(const xml::Node& deviceType, std::wstring_view name, const Attributes& attributes = {})
{
    const std::vector<std::wstring_view> predecessors(ChildOrder.begin(), std::ranges::find(ChildOrder, name));
    return CXMLUtilities::InsertChildInOrder(deviceType, CreateFdtElement(deviceType, name, attributes), predecessors);
}

xml::Node FindOrAddChild(const xml::Node& deviceType, const std::wstring& name, const wchar_t* axis = L".//")
{
    const xml::Node child = deviceType.Select(axis + name);
    return child ? child : AddChild(deviceType, name);
}

xml::Node CreateDocumentSource(const xml::Node& deviceType, const DtmDocument& document)
{
    switch (document.kind) {
    case DocumentKind::File: return CreateFdtElement(deviceType, L"fdt:DocumentFile", {{L"file", document.fileOrUrl}});
    case DocumentKind::Url: return CreateFdtElement(deviceType, L"fdt:DocumentUrl", {{L"url", document.fileOrUrl}});
    case DocumentKind::Program:
        return CreateFdtElement(deviceType, L"fdt:DocumentExe",
                                {{L"file", document.fileOrUrl}, {L"parameters", document.parameters}});
    }
    com::Throw(E_INVALIDARG);
}

// Empty when the file can't be read to its end.
std::string ReadWholeFile(const CLocation& location, const std::wstring& path)
{
    const win::Handle file =
        win::AdoptHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        throw CBaseException(location, ErrorCode::MissingFile, path);
    const DWORD size = GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE)
        return {};
    std::string bytes(size, '\0');
    DWORD read = 0;
    return ReadFile(file.get(), bytes.data(), size, &read, nullptr) && read == size ? bytes : std::string();
}

} // namespace

void CDeviceType::SetDeviceTypeInformationFromString(const std::wstring& text)
{
    SetAttributeOrLog("CDeviceType::SetDeviceTypeInformationFromString", L"deviceTypeInformation", text);
}

void CDeviceType::SetDeviceTypeInformationFromFile(const std::wstring& path)
{
    const CLocation location = "CDeviceType::SetDeviceTypeInformationFromFile";
    Element(location);
    LogErrors(L"", location, [&] {
        if (const std::string bytes = ReadWholeFile(location, path); !bytes.empty())
            SetAttribute(location, L"deviceTypeInformation", CConversions::to_wide(bytes.substr(0, bytes.find('\0'))));
        if (m_status && m_status->GetFdtVersion() == FdtVersion::Fdt121)
            SetAttribute(location, L"deviceTypeInformationPath", path);
    });
}

void CDeviceType::SetDtmDevTypeID(const std::wstring& id)
{
    SetAttributeOrLog("CDeviceType::SetDtmDevTypeID", L"dtmDevTypeID", id);
}

void CDeviceType::SetDtmDevTypeIDVersion(long version)
{
    SetAttributeOrLog("CDeviceType::SetDtmDevTypeIDVersion", L"dtmDevTypeIDVersion", CConversions::to_string(version));
}

void CDeviceType::SetDeviceTypeId(unsigned long id)
{
    SetAttribute("CDeviceType::SetDeviceTypeId", L"deviceTypeId", CConversions::to_string(id));
}

void CDeviceType::SetSubDeviceType(const std::wstring& type)
{
    SetAttribute("CDeviceType::SetSubDeviceType", L"subDeviceType", type);
}

void CDeviceType::SetVersionInfo(const std::wstring& name, const std::wstring& vendor, const std::wstring& version,
                                 const std::wstring& date)
{
    const CLocation location = "CDeviceType::SetVersionInfo";
    const xml::Node& element = Element(location);
    RethrowErrors(location, [&] {
        SetAttributes(FindOrAddChild(element, L"fdt:VersionInformation", L"./"),
                      {{L"name", name}, {L"vendor", vendor}, {L"version", version}, {L"date", date}});
    });
    m_dirty = true;
}

void CDeviceType::AddBusCategory(const std::wstring& protocolId, const std::wstring& name, CommunicationType type)
{
    const xml::Node& element = Element("CDeviceType::AddBusCategory");
    const xml::Node category = CreateFdtElement(element, L"fdt:BusCategory", {{L"busCategory", protocolId}});
    if (!name.empty())
        category.SetAttribute(L"busCategoryName", name);
    for (const CommunicationType entry : {CommunicationType::Required, CommunicationType::Supported}) {
        if (type == entry || type == CommunicationType::Both)
            PrependCommunicationType(category, entry);
    }
    Prepend(FindOrAddChild(element, L"fdt:BusCategories"), category);
    m_dirty = true;
}

void CDeviceType::AddDeviceIcon(DeviceGraphicState state, const std::wstring& path)
{
    const xml::Node& element = Element("CDeviceType::AddDeviceIcon");
    if (state)
        AddChild(element, L"fdt:DeviceIcon", {{L"deviceGraphicState", GraphicStateText(state)}, {L"path", path}});
    else if (const xml::Node icon = element.Select(L".//fdt:DeviceIcon[not(@deviceGraphicState)]"))
        icon.SetAttribute(L"path", path);
    else
        AddChild(element, L"fdt:DeviceIcon", {{L"path", path}});
    m_dirty = true;
}

void CDeviceType::AddDeviceBitmap(DeviceGraphicState state, const std::wstring& path)
{
    AddChild(Element("CDeviceType::AddDeviceBitmap"), L"fdt:DeviceBitmap",
             {{L"deviceGraphicState", GraphicStateText(state)}, {L"path", path}});
    m_dirty = true;
}

void CDeviceType::AddDtmDocument(DocumentClassification classification, unsigned long languageId,
                                 const DtmDocument& document)
{
    const xml::Node& element = Element("CDeviceType::AddDtmDocument");
    const xml::Node entry = CreateFdtElement(
        element, L"fdt:DtmDocument",
        {{L"label", document.label}, {L"documentClassification", DocumentClassificationToString(classification)}});
    if (languageId != 0)
        entry.SetAttribute(L"documentLanguageId", CConversions::to_string(languageId));
    entry.Append(CreateDocumentSource(element, document));
    Prepend(FindOrAddChild(element, L"fdt:DtmDocuments"), entry);
    m_dirty = true;
}

void CDeviceType::AddCurrentDataSetFormat(const std::wstring& dataSetId, const std::wstring& description)
{
    const xml::Node& element = Element("CDeviceType::AddCurrentDataSetFormat");
    const xml::Node formats = FindOrAddChild(element, L"fdt:DataSetFormats");
    const xml::Node existing = formats.Select(L".//fdt:Current");
    const xml::Node current = existing ? existing : Prepend(formats, CreateFdtElement(element, L"fdt:Current"));
    current.SetAttribute(L"dataSetID", dataSetId);
    if (existing || !description.empty())
        current.SetAttribute(L"description", description);
    m_dirty = true;
}

void CDeviceType::AddSupportedDataSetFormat(const std::wstring& dataSetId, SupportLevel level,
                                            const std::wstring& description)
{
    const CLocation location = "CDeviceType::AddSupportedDataSetFormat";
    const xml::Node formats = Element(location).Select(L".//fdt:DataSetFormats");
    if (!formats) {
        GetLogger().Log(LogLevel::Error, L"", location, L"You should call CDeviceType::AddCurrentDataSetFormat first.");
        return;
    }
    formats.Append(CreateFdtElement(
        formats, L"fdt:Supported",
        {{L"dataSetID", dataSetId}, {L"levelOfSupport", SupportLevelToString(level)}, {L"description", description}}));
    m_dirty = true;
}

void CDeviceType::SetAttribute(const CLocation& location, const std::wstring& name, const std::wstring& value)
{
    Element(location).SetAttribute(name, value);
    m_dirty = true;
}

// Without an element it throws all the same.
void CDeviceType::SetAttributeOrLog(const CLocation& location, const std::wstring& name, const std::wstring& value)
{
    Element(location);
    LogErrors(L"", location, [&] { SetAttribute(location, name, value); });
}

void CDeviceType::PrependCommunicationType(const xml::Node& category, CommunicationType type)
{
    Prepend(category, CreateFdtElement(category, L"fdt:CommunicationTypeEntry",
                                       {{L"communicationType", CommunicationTypeToString(type)}}));
}
