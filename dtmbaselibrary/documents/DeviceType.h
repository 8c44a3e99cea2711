#pragma once

#include "dtmbaselibrary/contracts/IPersistence.h"
#include "dtmbaselibrary/foundation/FdtEnumerations.h"
#include "dtmbaselibrary/foundation/Location.h"
#include "platform/xml/Document.h"

#include <optional>

class IDTMStatus;

// No value stands for the picture that serves in every state.
using DeviceGraphicState = std::optional<DeviceDiagnosisOem>;

enum class DocumentKind { File, Url, Program };

struct DtmDocument {
    DocumentKind kind = DocumentKind::File;
    std::wstring label;
    std::wstring fileOrUrl;
    std::wstring parameters; // of a program

    bool operator==(const DtmDocument&) const = default;
};

enum class DateFormat { AsWritten, UserLocale };

// Reads and edits one fdt:DtmDeviceType element; without one, that throws NotInitialized.
// Copies share the element, and all of them belong to one thread.
class CDeviceType : public IPersistence {
public:
    CDeviceType() = default;
    explicit CDeviceType(const std::wstring& text, IDTMStatus* status = nullptr);

    // Edits go straight into the element's document.
    void Attach(xml::Node element, IDTMStatus* status);
    void CopyTo(CDeviceType& target) const { target = *this; }
    bool IsBound() const { return static_cast<bool>(m_element); }

    void LoadFromXML(const std::wstring& text) override;
    // The element alone.
    std::wstring GetXML() const override;
    bool IsDirty() const override { return m_dirty; }
    void ClearDirty() override { m_dirty = false; }

    // A deep copy.
    xml::Node GetNode() const;
    bool IsEqual(const CDeviceType& other) const;

    // A missing name or number throws; any other missing value is the empty text.
    std::wstring GetVerInfo_Name() const;
    std::wstring GetVerInfo_Vendor() const;
    std::wstring GetVerInfo_Version() const;
    std::wstring GetVerInfo_Date(DateFormat format = DateFormat::AsWritten) const;
    std::wstring GetDeviceTypeInformation() const;
    std::wstring GetDeviceTypeInformationPath() const;
    std::wstring GetSubDeviceType() const;
    std::wstring GetDtmDevTypeID() const;
    unsigned long GetDtmDevTypeIDVersion() const;
    unsigned long GetManufacturerId() const;
    unsigned long GetDeviceTypeId() const;
    std::wstring GetCurrentDataSetFormat() const;
    std::wstring GetDeviceIcon(DeviceGraphicState state) const;
    std::wstring GetDeviceBitmap(DeviceGraphicState state) const;
    // Language 0 is any language.
    std::optional<DtmDocument> GetDtmDocument(DocumentClassification classification, unsigned long languageId) const;

    void SetDeviceTypeInformationFromString(const std::wstring& text);
    void SetDeviceTypeInformationFromFile(const std::wstring& path);
    void SetDtmDevTypeID(const std::wstring& id);
    void SetDtmDevTypeIDVersion(long version);
    void SetDeviceTypeId(unsigned long id);
    void SetSubDeviceType(const std::wstring& type);
    void SetVersionInfo(const std::wstring& name, const std::wstring& vendor, const std::wstring& version,
                        const std::wstring& date);
    void AddBusCategory(const std::wstring& protocolId, const std::wstring& name, CommunicationType type);
    void AddDeviceIcon(DeviceGraphicState state, const std::wstring& path);
    void AddDeviceBitmap(DeviceGraphicState state, const std::wstring& path);
    void AddDtmDocument(DocumentClassification classification, unsigned long languageId, const DtmDocument& document);
    void AddCurrentDataSetFormat(const std::wstring& dataSetId, const std::wstring& description);
    // Only after AddCurrentDataSetFormat.
    void AddSupportedDataSetFormat(const std::wstring& dataSetId, SupportLevel level, const std::wstring& description);

    bool HasProtocol(const std::wstring& protocolId) const;
    // Both give a protocols document, or throw NoProtocols.
    std::wstring ExtractSupportedProtocols() const;
    // A bus category that doesn't say counts as required, and is marked so in the element.
    std::wstring ExtractRequiredProtocols();

private:
    const xml::Node& Element(const CLocation& location) const;
    std::wstring Value(const CLocation& location, const std::wstring& query) const;
    void SetAttribute(const CLocation& location, const std::wstring& name, const std::wstring& value);
    void SetAttributeOrLog(const CLocation& location, const std::wstring& name, const std::wstring& value);
    static void PrependCommunicationType(const xml::Node& category, CommunicationType type);
    static std::wstring GraphicStateText(DeviceGraphicState state);

    xml::Node m_element;
    IDTMStatus* m_status = nullptr;
    bool m_dirty = true;
};
