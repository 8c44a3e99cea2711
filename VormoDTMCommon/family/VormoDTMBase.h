#pragma once

#include "VormoDTMCommon/family/ChannelTable.h"
#include "VormoDTMCommon/family/EditBuffers.h"
#include "dtmbaselibrary/communication/JobHandlerBase.h"
#include "dtmbaselibrary/core/DTMBase.h"

// What all DTMs of the family do alike: identity, log, tag, channels, the items of the parameter view and the release.
class VormoDTMBase : public CDTMBase, public CChannelCallbackBase {
public:
    std::wstring GetDeviceTypeName() const { return m_identity.deviceTypeName; }
    // The settings that the connection depends on, one to a line.
    virtual std::wstring GetConnectionDescription() const = 0;

    std::wstring Callback_GetTag() const override { return m_tag.GetValue(); }
    void Callback_GetDTMInformation(CDTMInformationDocument& document) override;
    void Callback_InitializeLogging() override;
    void Callback_SetLanguage(const std::wstring& language) override;
    bool Callback_AcceptDeviceType(const CDeviceType& deviceType) override;
    void Callback_InitNew(CDeviceType& deviceType) override;
    ReleaseAnswer Callback_BeginRelease() override;
    bool Callback_ReleaseCommunication() override;
    com::Variant Callback_GetItem(const std::wstring& name) override;
    bool Callback_SetItem(const std::wstring& name, const com::Variant& value) override;

protected:
    // The identity must outlive the object.
    VormoDTMBase(const DeviceIdentity& identity, ChannelTable channels);

    // Jobs use the device's driver, so declare the handler after it, and have the handler stop in its destructor.
    virtual CJobHandlerBase& GetJobHandler() = 0;
    // Sets the defaults and registers what is stored. An override calls this one first.
    virtual void InitializeDataSet();
    // Adds the protocols, and whatever else only this device has.
    virtual void DescribeDeviceType(CDeviceType& deviceType) const = 0;
    virtual std::wstring GetControlsLayoutXML() const = 0;
    virtual void WriteViewData(CViewDataDocument& document) const = 0;
    // On the release thread. A child that wasn't told would wait for ever for a request that is dropped here, and keep
    // its dead connection.
    virtual void StopCommunication() { GetJobHandler().Stop(NotifyRequesters::Yes); }

    void Persist(CStringObject& object, const std::wstring& defaultValue);
    void SetTag(const std::wstring& tag) { m_tag.SetValue(tag); }
    void WriteIdentification(CViewDataDocument& document) const;
    CEditBuffers& Edits() { return m_edits; }
    const CEditBuffers& Edits() const { return m_edits; }

    // A location in the name of the device's own class.
    CLocation In(std::string_view method, std::source_location source = std::source_location::current()) const;
    // "label: value"
    static std::wstring Labelled(const ViewItem& item, const std::wstring& value);

private:
    void RegisterGUI();
    void CreateChannels();
    void FinishRelease();
    std::wstring GetCompleteDataSet() const;

    const DeviceIdentity& m_identity;
    ChannelTable m_channels;
    CStringObject m_tag;
    CEditBuffers m_edits;
};

// The items that are not values.
namespace ViewCommand {
inline constexpr wchar_t LayoutDescription[] = L"LayoutDescription";
inline constexpr wchar_t CompleteDataSet[] = L"CompleteDataSet";
inline constexpr wchar_t ApplyChanges[] = L"ApplyChanges";
inline constexpr wchar_t CancelChanges[] = L"CancelChanges";
} // namespace ViewCommand
