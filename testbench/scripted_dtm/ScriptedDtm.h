#pragma once

#include "platform/com/Dispatch.h"
#include "platform/idl/Companion.h"
#include "platform/idl/TypeLibraries.h"
#include "testbench/scripted_dtm/PageContents.h"

#include <functional>
#include <map>
#include <vector>

namespace testbench {

// Just enough of a DTM to serve a page, with everything in it open to a test. It takes any value for any tag, and it
// passes a request to close on to the frame at once, while the page is still in its call.
class ScriptedDtm
    : public com::ComObject<com::Dual<IDtm, FdtLibrary, IDispatch>, com::Dual<IDtmActiveXInformation, FdtLibrary>,
                            com::Dual<IDTMBaseServices, CompanionLibrary>> {
public:
    using Values = std::map<std::wstring, std::wstring>;

    explicit ScriptedDtm(PageContents page) : contents(std::move(page)) {}

    // To each registered page; the answer is that of the last.
    HRESULT Notify(long kind, const std::wstring& document) const;

    PageContents contents;
    std::wstring progId = L"HalvexGUI.ParameterView";
    std::wstring status = L"<DTMInfo state='Configured' dataSetState='default' userLevel='planningEngineer'/>";
    Values texts;
    bool grantsLock = true;
    // Runs first in each call of a page. S_FALSE refuses the call, and a failure fails it.
    std::function<HRESULT(const std::wstring& call)> onCall;

    Values pending;
    Values stored;
    std::map<std::wstring, com::Ptr<IUpdateUI>> pages; // by invoke id
    int lockCount = 0;
    std::vector<std::wstring> calls; // the method's name and its arguments, with blanks between them

    // IDTMBaseServices
    STDMETHODIMP CloseRequest(BSTR invokeId) override;
    STDMETHODIMP GetText(BSTR key, BSTR* result) override;
    STDMETHODIMP LockDataSet(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockDataSet(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP GetVersionInfo(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDTMInfo(BSTR* result) override;
    STDMETHODIMP GetItem(BSTR name, VARIANT* result) override;
    STDMETHODIMP SetItem(BSTR name, VARIANT value, VARIANT_BOOL* result) override;
    STDMETHODIMP RegisterActiveXControl(BSTR controlName, BSTR invokeId, IDtmActiveXControl* activeX, VARIANT_BOOL lock,
                                        VARIANT_BOOL* result) override;
    STDMETHODIMP UnregisterActiveXControl(BSTR invokeId, VARIANT_BOOL unlock, VARIANT_BOOL* result) override;

    // IDtmActiveXInformation
    STDMETHODIMP GetActiveXGuid(BSTR, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetActiveXProgId(BSTR, BSTR* result) override;

    // IDtm
    STDMETHODIMP Environment(BSTR, IFdtContainer* container, VARIANT_BOOL* result) override;
    STDMETHODIMP InitNew(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP Config(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP SetCommunication(IFdtCommunication*, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP PrepareToRelease(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP PrepareToReleaseCommunication(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP ReleaseCommunication(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP PrepareToDelete(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP SetLanguage(long, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP GetFunctions(BSTR, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP InvokeFunctionRequest(BSTR, BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP PrivateDialogEnabled(VARIANT_BOOL, VARIANT_BOOL*) override { return E_NOTIMPL; }

private:
    // Records the call and plays the script. False when it refuses, and a throw when it fails.
    bool Receive(const std::wstring& call);
    std::wstring CompleteDataSet() const;

    com::Ptr<IFdtActiveX> m_frame;
};

} // namespace testbench
