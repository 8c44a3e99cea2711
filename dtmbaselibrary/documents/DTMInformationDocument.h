#pragma once

#include "dtmbaselibrary/documents/DeviceType.h"
#include "dtmbaselibrary/documents/SchemaVersion.h"

// The answer to IDtmInformation::GetInformation. The device loads a template into it and fills that in.
class CDTMInformationDocument {
public:
    // Holds one device type without a name.
    static const wchar_t Template[];

    explicit CDTMInformationDocument(IDTMStatus& owner) : m_owner(owner) {}

    // Both translate the attribute values of the form {key}.
    void LoadTemplate(const std::wstring& text = Template);
    void LoadTemplateFromFile(const std::wstring& path);

    // Release and build exist only for an FDT 1.2.1 frame.
    void SetFdtVersion(const SchemaVersion& version);
    SchemaVersion GetFdtVersion() const;
    void SetVersionInfo(const std::wstring& name, const std::wstring& vendor, const std::wstring& version,
                        const std::wstring& date);
    void AddSchemaPath(const std::wstring& busCategory, const std::wstring& path);

    // Adds a copy.
    void AddDeviceType(const CDeviceType& deviceType);
    size_t GetDeviceTypeCount() const;
    // Counts from 0. Editing the result edits this document.
    std::optional<CDeviceType> GetDeviceType(size_t index) const;
    // Goes by id and name.
    bool ContainsDeviceType(const CDeviceType& deviceType) const;

    std::wstring GetXML() const;
    xml::Document GetDOMDocument() const { return m_document; }

private:
    void Translate();

    IDTMStatus& m_owner;
    xml::Document m_document;
};
