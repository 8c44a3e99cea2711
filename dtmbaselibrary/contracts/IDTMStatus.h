#pragma once

#include "dtmbaselibrary/contracts/DtmCall.h"
#include "dtmbaselibrary/contracts/DtmState.h"
#include "dtmbaselibrary/contracts/FrameCall.h"
#include "dtmbaselibrary/foundation/FdtEnumerations.h"

enum class Transition { Checked, Forced };

// The state, flags and texts of one DTM. Any thread may use it. A change is reported to the open user interfaces.
class IDTMStatus {
public:
    virtual ~IDTMStatus() = default;

    virtual DtmState GetState() const = 0;
    // Does nothing when the state is the current one; throws InvalidStateTransition for a change that isn't allowed.
    // The argument is empty, or the CommunicationError document that says why the communication broke off.
    virtual void SetState(DtmState state, Transition transition, const std::wstring& argument) = 0;
    void SetState(DtmState state) { SetState(state, Transition::Checked, {}); }

    // Both throw RejectedByStateMachine when the current state forbids the call.
    virtual void VerifyCondition(DtmCall call) const = 0;
    virtual void VerifyCondition(FrameCall call) const = 0;

    virtual DataSetState GetDataSetState() const = 0;
    virtual void SetDataSetState(DataSetState state) = 0;
    virtual bool IsModifiedInDevice() const = 0;
    virtual void SetIsModifiedInDevice(bool modified) = 0;
    virtual void SetIsCommunicating(bool communicating) = 0;
    // A busy DTM refuses to be released or deleted.
    virtual bool IsBusy() const = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual bool IsPrivateDialogEnabled() const = 0;
    virtual void CanOpenPrivateDialog(bool enabled) = 0;

    // The device's tag, which is the source of the DTM's log records.
    virtual std::wstring GetTag() const = 0;
    // The frame's name for this DTM.
    virtual std::wstring GetSystemTag() const = 0;
    virtual std::wstring GetSystemGuiLabel() const = 0;
    virtual void SetSystemGuiLabel(const std::wstring& label) = 0;
    virtual std::wstring GetVersionInfo() const = 0;
    virtual FdtVersion GetFdtVersion() const = 0;
    // A decimal LCID.
    virtual std::wstring GetLanguage() const = 0;
};
