#pragma once

#include "dtmbaselibrary/foundation/FdtEnumerations.h"
#include "platform/idl/Fdt.h"
#include "platform/xml/Document.h"

#include <functional>
#include <optional>

class CBusInformation;
class CDeviceType;
class IDTMBaseCallback;
class IDTMStatus;

// The document of IDtmParameter: either a DTM's own, which is filled from the DTM for every GetParameters, or one
// that came from the frame or a child. It belongs to one thread.
class CDTMParameterDocument {
public:
    static constexpr wchar_t Namespace[] = L"x-schema:DTMParameterSchema.xml";

    // The parts of a DTM that its own document is filled from. They outlive the document.
    struct Owner {
        IDTMStatus& status;
        IDTMBaseCallback& callback;
        const CDeviceType& deviceType;
        std::function<bool()> isDataSetModified;
        std::function<com::Ptr<IChannelDictionaryLookup>()> getChannels; // may give null
    };

    // A DTM's own document, which starts from the built-in template.
    void Initialize(Owner owner);
    // A document without owner: LoadFromXML, or the built-in template for an empty text.
    void Initialize(const std::wstring& text = {});

    // For a document from the frame or a child, which is taken as it stands.
    void LoadFromXML(const std::wstring& text);
    // For our own templates only: both translate the attribute values of the form {key}.
    void LoadTemplate(const std::wstring& text);
    void LoadTemplateFromFile(const std::wstring& path);

    // Fills the document from its owner, if it has one, and returns its text.
    std::wstring GetParameters();
    // Empty without a document.
    std::wstring GetXML() const;
    // The next GetParameters goes on with a copy, so don't keep it.
    xml::Document GetDOMDocument() const;

    // SetTag and SetDataSetState change only an attribute that is there. A document that names no tag is no device's
    // data, so GetTag throws for it rather than answer an empty tag that a device would take.
    std::wstring GetTag() const;
    // The tag for a DTM to store. Throws for one that its data set could not give back.
    std::wstring GetTagToStore() const;
    // Whether the document, filled from its owner, would still be one that parses with this tag in it.
    bool CanCarryTag(const std::wstring& tag);
    void SetTag(const std::wstring& tag);
    DataSetState GetDataSetState() const;
    void SetDataSetState(DataSetState state);
    bool IsModifiedInDevice() const;
    void SetModifiedInDevice(bool modified);
    bool HasExportedVariables() const;

    // From the object into the document.
    void FillBusInformation(const CBusInformation& busInformation);
    // From the document into the object.
    void FillDocument(CBusInformation& busInformation) const;

private:
    void Unload();
    void Translate();
    void FillTemplate(const Owner& owner);
    void StartFromCopy();
    void FillFrom(const Owner& owner);
    void FillStorageState(const Owner& owner);
    void FillDeviceType(const Owner& owner);
    void FillChannels(const Owner& owner);

    std::optional<Owner> m_owner;
    bool m_startsFromTemplate = false;
    mutable xml::Document m_document; // read it through GetDOMDocument, which parses the template on first use
};
