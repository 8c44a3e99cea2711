#pragma once

#include "dtmbaselibrary/foundation/FdtEnumerations.h"
#include "platform/com/Automation.h"
#include "platform/xml/Document.h"

class CDeviceType;
class CDTMInformationDocument;
class CDTMParameterDocument;

// The core raises only the four around a load and a save.
enum class DtmEvent {
    StateChanged = 1,
    BeforeLoad = 2,
    AfterLoad = 3,
    BeforeSave = 4,
    AfterSave = 5,
    SystemGuiLabelChanged = 6,
};

// With FinishesLater the device itself calls SignalPreparedToReleaseCommunication.
enum class ReleaseAnswer { Refused, Finished, FinishesLater };

struct FunctionAnswer {
    bool success = false;
    bool finishesLater = false; // the device itself calls SignalFunctionFinished
    std::wstring text = {};
};

// What a device contributes to its DTM. It overrides what it needs; the bodies here are the defaults.
// Callback_GetTag and Callback_GetVersionInfo may be called on any thread, the others on the frame's.
class IDTMBaseCallback {
public:
    virtual ~IDTMBaseCallback() = default;

    // Identity.
    virtual CLSID Callback_GetClassID() const { return {}; }
    virtual std::wstring Callback_GetTag() const { return L"_tag_not_available"; }
    virtual std::wstring Callback_GetVersionInfo() const { return {}; }
    // A whole information document. When it is empty, Callback_GetDTMInformation fills one instead.
    virtual std::wstring Callback_GetDTMInformationXML() { return {}; }
    virtual void Callback_GetDTMInformation(CDTMInformationDocument&) {}
    virtual std::wstring Callback_GetDeviceIdentificationInformation(const CDeviceType&,
                                                                     const std::wstring& /*protocolId*/)
    {
        return {};
    }

    // Life. False refuses the step.
    virtual void Callback_InitializeLogging() {}
    virtual void Callback_SetLanguage(const std::wstring& /*language*/) {}
    virtual bool Callback_AcceptDeviceType(const CDeviceType&) { return false; }
    // For a new data set and before the first load of a stored one. After a failed load it comes again, with the
    // persistent objects, functions and channels of the first time removed.
    virtual void Callback_InitNew(CDeviceType&) {}
    virtual bool Callback_SetCommunication() { return true; }
    virtual ReleaseAnswer Callback_BeginRelease() { return ReleaseAnswer::Finished; }
    virtual bool Callback_ReleaseCommunication() { return true; }
    virtual bool Callback_PrepareToRelease() { return true; }
    virtual bool Callback_PrepareToDelete() { return true; }
    virtual void Callback_Notify(DtmEvent) {}

    // Parameters.
    virtual void Callback_FillParameterDocument(CDTMParameterDocument&) {}
    virtual bool Callback_SetParameterDocument(CDTMParameterDocument&) { return false; }
    virtual void Callback_OnChildParameterChanged(const std::wstring& /*systemTag*/) {}

    // Functions and the user interface.
    virtual void Callback_GetFunctions(const xml::Document& /*functions*/, OperationPhase) {}
    virtual FunctionAnswer Callback_InvokeFunction(long /*functionId*/, const std::wstring& /*invokeId*/) { return {}; }
    virtual com::Variant Callback_GetItem(const std::wstring& /*name*/) { return {}; }
    virtual bool Callback_SetItem(const std::wstring& /*name*/, const com::Variant& /*value*/) { return true; }

    // Kept free for devices; the core doesn't call them.
    virtual void Callback_Reserved1(const com::Variant&, const com::Variant&, const com::Variant&) {}
    virtual bool Callback_Reserved2(const com::Variant&) { return true; }
    virtual bool Callback_Reserved3(const com::Variant&) { return true; }
};
