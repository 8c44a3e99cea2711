/*
 * Builds the DTM information XML from a template that is loaded first and then edited in place.
 * The setters and AddSchemaPath find their elements by query in m_document. The frame's FDT
 * version, asked of m_owner at each call, decides whether release and build are written and read.
 * Device types go in as clones but come out attached to the elements of this document, so
 * GetDeviceType is the way to edit the one in the template.
 */
#include "dtmbaselibrary/documents/DTMInformationDocument.h"

#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/documents/Elements.h"
#include "dtmbaselibrary/documents/Translator.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

const wchar_t CDTMInformationDocument::Template[] = LR"(<?xml version="1.0"?>
<?xml-stylesheet type="text/xsl" href="DTMStyleSheet.xsl"?>
<FDT xmlns="x-schema:DTMInformationSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml"
     xmlns:fdtappid="x-schema:FDTApplicationIdSchema.xml">
  <DtmInfo>
    <FDTVersion major="1" minor="2"/>
    <fdt:VersionInformation name="" version="" vendor="" date=""/>
    <DtmDeviceTypes>
      <fdt:DtmDeviceType>
        <fdt:VersionInformation name="" version="" vendor="" date=""/>
        <fdt:SupportedLanguages>
          <fdt:LanguageId languageId="1033"/>
        </fdt:SupportedLanguages>
        <fdt:BusCategories/>
      </fdt:DtmDeviceType>
    </DtmDeviceTypes>
  </DtmInfo>
</FDT>)";

// The old document is dropped before the new one is parsed. If parsing fails, GetXML throws
// NotInitialized instead of returning the previous content.
void CDTMInformationDocument::LoadTemplate(const std::wstring& text)
{
    RethrowErrors("CDTMInformationDocumentImpl::LoadTemplate", [&] {
        m_document = {};
        m_document = GetXMLLoader().LoadFromString(text, Validation::Off, GetFdtCommonNamespaceManager());
        Translate();
    });
}

void CDTMInformationDocument::LoadTemplateFromFile(const std::wstring& path)
{
    RethrowErrors("CDTMInformationDocumentImpl::LoadTemplateFromFile", [&] {
        m_document = {};
        m_document = GetXMLLoader().LoadFromFile(path, Validation::Off, GetFdtCommonNamespaceManager());
        Translate();
    });
}

void CDTMInformationDocument::SetFdtVersion(const SchemaVersion& version)
{
    const auto write = [&](const wchar_t* part, long value) {
        CXMLUtilities::SetAttributeValue(m_document, L"//FDTVersion", part, CConversions::to_string(value));
    };
    RethrowErrors("CDTMInformationDocumentImpl::SetFdtVersion", [&] {
        write(L"major", version.major);
        write(L"minor", version.minor);
        // A 1.2.1 frame gets four attributes; for others, release and build in the argument are
        // ignored.
        if (m_owner.GetFdtVersion() == FdtVersion::Fdt121) {
            write(L"release", version.release);
            write(L"build", version.build);
        }
    });
}

SchemaVersion CDTMInformationDocument::GetFdtVersion() const
{
    const auto read = [&](const std::wstring& part) {
        const std::wstring text = CXMLUtilities::GetNodeValue(m_document, L"//FDTVersion/@" + part, Presence::Optional);
        return static_cast<long>(CConversions::to_ulong(text));
    };
    return RethrowErrors("CDTMInformationDocumentImpl::GetFdtVersion", [&] {
        if (m_owner.GetFdtVersion() == FdtVersion::Fdt121)
            return SchemaVersion{read(L"major"), read(L"minor"), read(L"release"), read(L"build")};
        return SchemaVersion{read(L"major"), read(L"minor")};
    });
}

void CDTMInformationDocument::SetVersionInfo(const std::wstring& name, const std::wstring& vendor,
                                             const std::wstring& version, const std::wstring& date)
{
    RethrowErrors("CDTMInformationDocumentImpl::SetVersionInfo", [&] {
        // The path takes the element directly below DtmInfo and so leaves the one inside the
        // device type alone. Without a match nothing is written.
        if (const xml::Node element = m_document.Select(L"//DtmInfo/fdt:VersionInformation"))
            SetAttributes(element, {{L"name", name}, {L"vendor", vendor}, {L"version", version}, {L"date", date}});
    });
}

void CDTMInformationDocument::AddSchemaPath(const std::wstring& busCategory, const std::wstring& path)
{
    RethrowErrors("CDTMInformationDocumentImpl::AddSchemaPath", [&] {
        const std::wstring uri = m_document.Root().NamespaceUri();
        xml::Node paths = m_document.Select(L"//DtmSchemaPaths");
        // The container is made by the first call and found by later ones. It goes behind
        // FDTVersion and fdt:VersionInformation and takes the namespace of the root.
        if (!paths) {
            const xml::Node info = m_document.Select(L"//DtmInfo");
            paths = CXMLUtilities::InsertChildInOrder(info, CreateElement(info, L"DtmSchemaPaths", uri),
                                                      {L"FDTVersion", L"fdt:VersionInformation"});
        }
        // Each new path goes in front: adding A and then B leaves B, A.
        SetAttributes(Prepend(paths, CreateElement(paths, L"DtmSchemaPath", uri)),
                      {{L"fdt:busCategory", busCategory}, {L"fdt:path", path}});
    });
}

void CDTMInformationDocument::AddDeviceType(const CDeviceType& deviceType)
{
    RethrowErrors("CDTMInformationDocumentImpl::AddDeviceType", [&] {
        // GetNode clones, so the caller's object keeps its own element, and later edits to it
        // don't reach this document.
        const xml::Node element = deviceType.GetNode();
        m_document.Select(L"//DtmDeviceTypes").Append(element);
    });
}

size_t CDTMInformationDocument::GetDeviceTypeCount() const
{
    return RethrowErrors("CDTMInformationDocumentImpl::GetDeviceTypeCount",
                         [&] { return m_document.SelectAll(L"//fdt:DtmDeviceType").size(); });
}

std::optional<CDeviceType> CDTMInformationDocument::GetDeviceType(size_t index) const
{
    return RethrowErrors("CDTMInformationDocumentImpl::GetDeviceType", [&] {
        const std::vector<xml::Node> elements = m_document.SelectAll(L"//DtmDeviceTypes/fdt:DtmDeviceType");
        std::optional<CDeviceType> deviceType;
        // An index past the end gives no value, which is what ends the loop in ContainsDeviceType.
        if (index < elements.size())
            deviceType.emplace().Attach(elements[index], &m_owner);
        return deviceType;
    });
}

bool CDTMInformationDocument::ContainsDeviceType(const CDeviceType& deviceType) const
{
    // With two device types, the indexes 0 and 1 are compared and 2 ends the loop. The name is
    // read only when the ids match, so a listed type without a name attribute raises an error only
    // in that case.
    for (size_t index = 0; const std::optional<CDeviceType> listed = GetDeviceType(index); ++index) {
        if (listed->GetDtmDevTypeID() == deviceType.GetDtmDevTypeID() &&
            listed->GetVerInfo_Name() == deviceType.GetVerInfo_Name())
            return true;
    }
    return false;
}

std::wstring CDTMInformationDocument::GetXML() const
{
    if (!m_document)
        throw CBaseException("CDTMInformationDocumentImpl::GetXML", ErrorCode::NotInitialized);
    return m_document.Xml();
}

// Works on the tree just loaded, so a failure here leaves that document in place, perhaps partly
// translated.
void CDTMInformationDocument::Translate()
{
    RethrowErrors("CDTMInformationDocumentImpl::Translate", [&] { CTranslator::TranslateAttributeValues(m_document); });
}
