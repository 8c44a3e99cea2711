/*
 * Declares the COM object behind a child DTM, with the DTM interface and an optional parameter
 * interface. A caller sets the channel through COM, and the child's own code then fetches it with
 * Channel to send requests. The parameter document is shared in the same way: COM callers read and
 * write it under the rules of the options, the child's own code without them.
 */
#pragma once

#include "platform/idl/TypeLibraries.h"
#include "testbench/child/ChildOptions.h"

namespace testbench {

// A child DTM as the frame and the parent see it. It has no state machine; what a parent never calls is E_NOTIMPL.
class ChildObject final
    : public com::ComObject<com::Dual<IDtm, FdtLibrary, IDispatch>, com::Dual<IDtmParameter, FdtLibrary>> {
public:
    explicit ChildObject(const ChildOptions& options);

    // Null until a channel has been set and again after its release. Use it in the child's
    // apartment, where the pointer was stored.
    com::Ptr<IFdtCommunication> Channel() const { return m_channel; }
    // Gives access to the stored document itself, so an assignment changes what GetParameters
    // answers next.
    std::wstring& Parameters() { return m_parameters; }

    HRESULT STDMETHODCALLTYPE SetCommunication(IFdtCommunication* communication, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE ReleaseCommunication(VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE GetParameters(BSTR path, BSTR* result) override;
    HRESULT STDMETHODCALLTYPE SetParameters(BSTR path, BSTR document, VARIANT_BOOL* result) override;

    // This and the following methods leave their result untouched, so the HRESULT is all that a
    // caller may look at.
    HRESULT STDMETHODCALLTYPE Environment(BSTR, IFdtContainer*, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitNew(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Config(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PrepareToRelease(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PrepareToReleaseCommunication(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PrepareToDelete(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetLanguage(LONG, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFunctions(BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InvokeFunctionRequest(BSTR, BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PrivateDialogEnabled(VARIANT_BOOL, VARIANT_BOOL*) override { return E_NOTIMPL; }

private:
    IUnknown* FindInterface(const IID& id) override;

    ChildOptions m_options;
    // Starts as the document that ParameterDocument makes from the options.
    std::wstring m_parameters;
    com::Ptr<IFdtCommunication> m_channel;
};

} // namespace testbench
