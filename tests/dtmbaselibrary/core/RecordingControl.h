#pragma once

#include "platform/com/Automation.h"
#include "platform/idl/TypeLibraries.h"
#include "testbench/frame/MessageLoop.h"

#include <functional>
#include <vector>

// A user interface on the test's thread that keeps its notifications, each as "kind:document".
class RecordingControl final : public com::ComObject<com::Dual<IDtmActiveXControl, FdtLibrary, IDispatch>,
                                                     com::Dual<IUpdateUI, CompanionLibrary>> {
public:
    HRESULT STDMETHODCALLTYPE Init(BSTR, BSTR, IUnknown*, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PrepareToRelease(VARIANT_BOOL*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE UpdateUI(LONG kind, VARIANT value) override
    {
        return com::Guard([&] {
            received.push_back(std::to_wstring(kind) + L":" + com::ToString(value));
            if (onUpdate)
                onUpdate();
        });
    }

    // Pumps until so many have arrived, and hands out all that have.
    std::vector<std::wstring> Take(size_t count)
    {
        (void)testbench::PumpUntil([&] { return received.size() >= count; });
        return std::exchange(received, {});
    }

    std::vector<std::wstring> received;
    std::function<void()> onUpdate;
};
