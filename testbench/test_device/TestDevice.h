/*
 * Declares a device whose answers to the DTM base library are set at run time by named items. The
 * short callbacks just hand their own name to Agrees; the longer ones do so as well where they can
 * be refused, and then work on the tag, the bus information or the items.
 */
#pragma once

#include "dtmbaselibrary/Profibus/MasterSlaveBusInfo.h"
#include "dtmbaselibrary/core/DTMBase.h"
#include "dtmbaselibrary/documents/StringObject.h"

#include <map>

namespace testbench {

// The least device that uses all of the core: a tag, a bus address, two functions and two channels without a bus.
class TestDevice : public CDTMBase {
public:
    std::wstring Callback_GetTag() const override { return m_tag.GetValue(); }
    // Also goes into the DTM information, for the DTM and for its device type.
    std::wstring Callback_GetVersionInfo() const override { return L"1.0.2.3"; }
    void Callback_GetDTMInformation(CDTMInformationDocument& document) override;
    std::wstring Callback_GetDeviceIdentificationInformation(const CDeviceType&, const std::wstring&) override;

    void Callback_InitializeLogging() override;
    void Callback_SetLanguage(const std::wstring& language) override;
    bool Callback_AcceptDeviceType(const CDeviceType& deviceType) override;
    void Callback_InitNew(CDeviceType&) override;
    bool Callback_SetCommunication() override { return Agrees(L"SetCommunication"); }
    ReleaseAnswer Callback_BeginRelease() override;
    bool Callback_ReleaseCommunication() override { return Agrees(L"ReleaseCommunication"); }
    bool Callback_PrepareToRelease() override { return Agrees(L"PrepareToRelease"); }
    bool Callback_PrepareToDelete() override { return Agrees(L"PrepareToDelete"); }

    void Callback_FillParameterDocument(CDTMParameterDocument& document) override;
    bool Callback_SetParameterDocument(CDTMParameterDocument& document) override;
    void Callback_OnChildParameterChanged(const std::wstring& systemTag) override;

    // Ignores which function is invoked; the answer hangs on the items alone.
    FunctionAnswer Callback_InvokeFunction(long, const std::wstring&) override { return {Agrees(L"InvokeFunction")}; }
    com::Variant Callback_GetItem(const std::wstring& name) override;
    bool Callback_SetItem(const std::wstring& name, const com::Variant& value) override;

private:
    // Refuses or throws as the items say.
    bool Agrees(std::wstring_view callback) const;
    // Empty for an item that was never set.
    std::wstring Item(const std::wstring& name) const;

    // Starts as the type's name in Callback_InitNew, until a parameter document brings another.
    CStringObject m_tag;
    CMasterSlaveBusInfo m_busInformation;
    // Holds both what a test sets and what the device notes down for it, such as the language and
    // the last changed child.
    std::map<std::wstring, std::wstring> m_items;
};

} // namespace testbench
