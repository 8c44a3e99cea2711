#pragma once

#include "parameter_view_gui/activex/FdtActiveXImpl.h"
#include "platform/idl/TypeLibraries.h"
#include "platform/ole/Control.h"

namespace gui {

// The ActiveX control that a frame opens for a DTM.
class CParameterView final : public com::ComObject<com::OwnDual, com::Dual<IDtmActiveXControl, FdtLibrary, IDispatch>,
                                                   ole::Control, com::Dual<IUpdateUI, CompanionLibrary>> {
public:
    // The name is the one under which the control registers with its DTM.
    explicit CParameterView(std::wstring controlName);

    STDMETHODIMP Init(BSTR invokeId, BSTR functionCall, IUnknown* dtm, VARIANT_BOOL* result) override;
    STDMETHODIMP PrepareToRelease(VARIANT_BOOL* result) override;
    STDMETHODIMP UpdateUI(long kind, VARIANT value) override;

private:
    void FinalRelease() override;
    void OnWindowCreated() override { m_impl->OnWindowCreated(Hwnd()); }
    std::optional<LRESULT> OnMessage(const win::Message& message) override;

    std::unique_ptr<CFdtActiveXImpl> m_impl;
};

} // namespace gui
