/*
 * Holds the parameter XML of a DTM, or one from a frame or child, and fills a DTM's own anew
 * whenever GetParameters is called. FillTemplate goes on with a copy, drops the old channel list
 * and writes tag, states, device type and channels from the Owner before the callback adds its
 * part. If a step throws, the previous document and its tag are put back. The built-in template is
 * parsed when GetDOMDocument first needs it, so code that touches m_document directly relies on an
 * earlier load or on that call.
 */
#include "dtmbaselibrary/documents/DTMParameterDocument.h"

#include "dtmbaselibrary/contracts/IDTMBaseCallback.h"
#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/documents/BusInformation.h"
#include "dtmbaselibrary/documents/ChannelReferences.h"
#include "dtmbaselibrary/documents/DeviceType.h"
#include "dtmbaselibrary/documents/Elements.h"
#include "dtmbaselibrary/documents/StringObject.h"
#include "dtmbaselibrary/documents/Translator.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

namespace {

// fdt:storageState, fdt:dataSetState and fdt:tag have to be here, if only as placeholders, because
// the filling changes them through SetNodeValue, which doesn't create a missing attribute.
constexpr wchar_t Template[] = LR"(<?xml version="1.0"?>
<FDT xmlns="x-schema:DTMParameterSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml"
     fdt:storageState="persistent" fdt:dataSetState="default"><fdt:DtmDeviceType/><DtmDevice fdt:tag=""/></FDT>)";

constexpr wchar_t TagQuery[] = L"//FDT/DtmDevice/@fdt:tag";
constexpr wchar_t DataSetStateQuery[] = L"//FDT/@fdt:dataSetState";

// A frame or a child may write the FDT parts under a prefix of its own. With the FDT namespaces the queries find them
// by their namespace, and only by it.
xml::Document Parse(const std::wstring& text)
{
    return GetXMLLoader().LoadFromString(text, Validation::Off, GetFdtCommonNamespaceManager());
}

xml::Document ParseFile(const std::wstring& path)
{
    return GetXMLLoader().LoadFromFile(path, Validation::Off, GetFdtCommonNamespaceManager());
}

} // namespace

void CDTMParameterDocument::Initialize(Owner owner)
{
    // Resets the owner, so the new one can be stored only afterwards.
    Initialize();
    m_owner.emplace(std::move(owner));
}

void CDTMParameterDocument::Initialize(const std::wstring& text)
{
    m_owner.reset();
    Unload();
    if (text.empty())
        m_startsFromTemplate = true;
    else
        LoadFromXML(text);
}

// Leaves m_owner alone: if there is one, the next GetParameters fills the loaded document. When
// parsing fails, the object is left without a document and doesn't fall back to the template.
void CDTMParameterDocument::LoadFromXML(const std::wstring& text)
{
    Unload();
    m_document = RethrowErrors("CDTMParameterDocumentImpl::LoadTemplate", [&] { return Parse(text); });
}

void CDTMParameterDocument::LoadTemplate(const std::wstring& text)
{
    LoadFromXML(text);
    Translate();
}

void CDTMParameterDocument::LoadTemplateFromFile(const std::wstring& path)
{
    Unload();
    m_document = RethrowErrors("CDTMParameterDocumentImpl::LoadTemplateFromFile", [&] { return ParseFile(path); });
    Translate();
}

std::wstring CDTMParameterDocument::GetParameters()
{
    return RethrowErrors("CDTMParameterDocumentImpl::GetParameters", [&] {
        if (m_owner)
            FillTemplate(*m_owner);
        return GetXML();
    });
}

std::wstring CDTMParameterDocument::GetXML() const
{
    const xml::Document document = GetDOMDocument();
    return document ? document.Xml() : L"";
}

xml::Document CDTMParameterDocument::GetDOMDocument() const
{
    if (!m_document && m_startsFromTemplate)
        m_document = Parse(Template);
    return m_document;
}

std::wstring CDTMParameterDocument::GetTag() const
{
    return CXMLUtilities::GetNodeValue(GetDOMDocument(), TagQuery, Presence::Required);
}

std::wstring CDTMParameterDocument::GetTagToStore() const
{
    std::wstring tag = GetTag();
    if (!CStringObject::IsStorable(tag))
        throw CBaseException("CDTMParameterDocumentImpl::GetTagToStore", ErrorCode::InvalidXmlFormat, TagQuery);
    return tag;
}

bool CDTMParameterDocument::CanCarryTag(const std::wstring& tag)
{
    // Fills first, so that the trial runs on the text that a frame would get and the owner's tag
    // is the one saved.
    GetParameters();
    const std::wstring filled = GetTag();
    SetTag(tag);
    bool parses = false;
    try {
        // The written text is parsed afresh, since a tag that fits into the tree may still give a
        // text that the parser refuses.
        parses = static_cast<bool>(xml::Document::Parse(GetXML()));
    } catch (...) {
        // The saved tag is put back on both ways out, so the tried one doesn't stay in the
        // document.
        SetTag(filled);
        throw;
    }
    SetTag(filled);
    return parses;
}

void CDTMParameterDocument::SetTag(const std::wstring& tag)
{
    CXMLUtilities::SetNodeValue(GetDOMDocument(), TagQuery, tag);
}

DataSetState CDTMParameterDocument::GetDataSetState() const
{
    return StringToDataSetState(CXMLUtilities::GetNodeValue(GetDOMDocument(), DataSetStateQuery, Presence::Optional));
}

void CDTMParameterDocument::SetDataSetState(DataSetState state)
{
    CXMLUtilities::SetNodeValue(GetDOMDocument(), DataSetStateQuery, DataSetStateToString(state));
}

bool CDTMParameterDocument::IsModifiedInDevice() const
{
    return CConversions::to_bool(
        CXMLUtilities::GetNodeValue(GetDOMDocument(), L"//FDT/@fdt:modifiedInDevice", Presence::Optional));
}

void CDTMParameterDocument::SetModifiedInDevice(bool modified)
{
    // The template has no modifiedInDevice attribute, so this goes by element and name instead of
    // by a query for the attribute.
    CXMLUtilities::SetAttributeValue(GetDOMDocument(), L"//FDT", L"fdt:modifiedInDevice",
                                     CConversions::to_string(modified));
}

bool CDTMParameterDocument::HasExportedVariables() const
{
    return static_cast<bool>(GetDOMDocument().Select(L"/FDT/DtmDevice/ExportedVariables"));
}

void CDTMParameterDocument::FillBusInformation(const CBusInformation& busInformation)
{
    // Fetched before the removal: if the object can't give its element, the old one stays.
    const xml::Node element = busInformation.GetNode();
    const xml::Document document = GetDOMDocument();
    RemoveFirst(document, L"//BusInformation");
    CXMLUtilities::InsertChildInOrder(document.Select(L"//DtmDevice"), element, {L"fdt:ChannelReferences"});
}

void CDTMParameterDocument::FillDocument(CBusInformation& busInformation) const
{
    busInformation.Parse(GetXML());
}

void CDTMParameterDocument::Unload()
{
    m_document = {};
    // If the flag stayed set, a failed load would show the template instead of no document.
    m_startsFromTemplate = false;
}

void CDTMParameterDocument::Translate()
{
    RethrowErrors("CDTMParameterDocumentImpl::Translate", [&] { CTranslator::TranslateAttributeValues(m_document); });
}

void CDTMParameterDocument::FillTemplate(const Owner& owner)
{
    const CLocation location = "CDTMParameterDocumentImpl::FillTemplate";
    GetLogger().Log(LogLevel::LibraryTrace, L"", location);
    RethrowErrors(location, [&] {
        // This call also parses the template if needed, so that m_document can be used directly
        // from here on.
        if (!GetDOMDocument())
            throw CBaseException(location, ErrorCode::NotInitialized);
        // A step that fails leaves the document as it was.
        const xml::Document before = m_document;
        // before shares its tree with m_document, and StartFromCopy empties the tag in that tree.
        // So the tag is saved apart and written back after a failure.
        const std::wstring tag = CXMLUtilities::GetNodeValue(before, TagQuery, Presence::Optional);
        try {
            StartFromCopy();
            FillFrom(owner);
        } catch (...) {
            m_document = before;
            SetTag(tag);
            throw;
        }
    });
}

// Wine frees a removed node only with its document, which would so grow by a list of channels with every filling.
// Its parser refuses a text of more than ten million bytes, and also a shorter one that ends that far beyond where it
// last let go of its input. So the copy leaves out the tag, which the filling writes again, and the DTM gives back any
// tag that it holds.
void CDTMParameterDocument::StartFromCopy()
{
    SetTag(L"");
    m_document = Parse(m_document.Xml());
    // Done on the copy, so that the previous document still has its list if the filling fails.
    RemoveChannelReferences(m_document);
}

void CDTMParameterDocument::FillFrom(const Owner& owner)
{
    RethrowErrors("CDTMParameterDocumentImpl::FillTag", [&] { SetTag(owner.callback.Callback_GetTag()); });
    FillStorageState(owner);
    SetDataSetState(owner.status.GetDataSetState());
    FillDeviceType(owner);
    FillChannels(owner);
    if (owner.status.GetFdtVersion() == FdtVersion::Fdt121)
        SetModifiedInDevice(owner.status.IsModifiedInDevice());
    // Comes last, so the callback sees the finished parts and has the last word on them.
    owner.callback.Callback_FillParameterDocument(*this);
}

void CDTMParameterDocument::FillStorageState(const Owner& owner)
{
    RethrowErrors("CDTMParameterDocumentImpl::FillStorageState", [&] {
        CXMLUtilities::SetNodeValue(m_document, L"//FDT/@fdt:storageState",
                                    owner.isDataSetModified() ? L"transient" : L"persistent");
    });
}

void CDTMParameterDocument::FillDeviceType(const Owner& owner)
{
    RethrowErrors("CDTMParameterDocumentImpl::FillDeviceType", [&] {
        // The old element has to go first, or the document would hold two.
        RemoveFirst(m_document, L"//fdt:DtmDeviceType");
        Prepend(m_document.Select(L"//FDT"), owner.deviceType.GetNode());
    });
}

void CDTMParameterDocument::FillChannels(const Owner& owner)
{
    // The pointer from getChannels lives until the end of this full expression, and so through the
    // call. A null one leads to no list.
    RethrowErrors("CDTMParameterDocumentImpl::FillChannels",
                  [&] { AddChannelReferences(m_document, owner.getChannels().Get()); });
}
