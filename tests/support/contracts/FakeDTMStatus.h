/*
 * Replaces the DTM status in tests: setters store into public fields, getters read them back, and
 * a test can set or inspect the fields directly. Both VerifyCondition overloads look the call up
 * in a set of refusals and let Verify throw if it is there. The fields are independent of one
 * another, so SetState leaves busy, communicating and the rest untouched.
 */
#pragma once

#include "dtmbaselibrary/contracts/IDTMStatus.h"

#include <atomic>
#include <set>

// A status that keeps what it is given and allows every transition. The flags may be used on any thread; set the texts
// and the refused calls before a thread starts.
class FakeDTMStatus : public IDTMStatus {
public:
    using IDTMStatus::SetState;

    DtmState GetState() const override { return state; }
    // The transition and the text are dropped; only the new state can be seen afterwards.
    void SetState(DtmState newState, Transition, const std::wstring&) override { state = newState; }
    void VerifyCondition(DtmCall call) const override { Verify(!refusedCalls.contains(call)); }
    void VerifyCondition(FrameCall call) const override { Verify(!refusedFrameCalls.contains(call)); }
    DataSetState GetDataSetState() const override { return dataSetState; }
    void SetDataSetState(DataSetState value) override { dataSetState = value; }
    bool IsModifiedInDevice() const override { return modifiedInDevice; }
    void SetIsModifiedInDevice(bool value) override { modifiedInDevice = value; }
    // No getter in this class returns the flag, so a test reads communicating itself.
    void SetIsCommunicating(bool value) override { communicating = value; }
    bool IsBusy() const override { return busy; }
    void SetBusy(bool value) override { busy = value; }
    bool IsPrivateDialogEnabled() const override { return privateDialogEnabled; }
    // A setter in spite of its name; IsPrivateDialogEnabled returns the value.
    void CanOpenPrivateDialog(bool value) override { privateDialogEnabled = value; }
    std::wstring GetTag() const override { return tag; }
    std::wstring GetSystemTag() const override { return systemTag; }
    std::wstring GetSystemGuiLabel() const override { return systemGuiLabel; }
    void SetSystemGuiLabel(const std::wstring& value) override { systemGuiLabel = value; }
    std::wstring GetVersionInfo() const override { return versionInfo; }
    FdtVersion GetFdtVersion() const override { return fdtVersion; }
    std::wstring GetLanguage() const override { return language; }

    std::atomic<DtmState> state = DtmState::Configured;
    std::atomic<DataSetState> dataSetState = DataSetState::Default;
    std::atomic<FdtVersion> fdtVersion = FdtVersion::Fdt12;
    std::atomic<bool> modifiedInDevice = false;
    std::atomic<bool> communicating = false;
    std::atomic<bool> busy = false;
    std::atomic<bool> privateDialogEnabled = false;
    // Both sets start empty, so every call passes until a test adds one. They are plain sets
    // without a lock, unlike the atomics above.
    std::set<DtmCall> refusedCalls;
    std::set<FrameCall> refusedFrameCalls;
    std::wstring tag = L"Tag";
    std::wstring systemTag = L"SystemTag";
    std::wstring systemGuiLabel;
    std::wstring versionInfo;
    std::wstring language = L"1033";

private:
    static void Verify(bool allowed);
};
