/*
 * Gives a DTM the interfaces it calls on its frame, nine in all, on one COM object. Calls arrive
 * through those interfaces and reach the frame through a plain pointer. Private helpers split them
 * by shape: some only notify, others also fill an out parameter. The object is reference counted
 * like any COM object, so its lifetime is separate from the frame's, and the frame pointer has to
 * be cleared before the frame goes away.
 */
#pragma once

#include "platform/idl/TypeLibraries.h"
#include "testbench/frame/Frame.h"

#include <initializer_list>
#include <variant>

namespace testbench {

// The COM face of a Frame: it reports each call to the frame and then answers as the frame says.
class FrameContainer final
    : public com::ComObject<com::Dual<IFdtContainer, FdtLibrary, IDispatch>, com::Dual<IDtmEvents, FdtLibrary>,
                            com::Dual<IDtmEvents2, FdtLibrary>, com::Dual<IScanResponseEvents, FdtLibrary>,
                            com::Dual<IDtmAuditTrailEvents, FdtLibrary>, com::Dual<IExplorerViewEvents, FdtLibrary>,
                            com::Dual<IFdtActiveX, FdtLibrary>, com::Dual<IFdtDialog, FdtLibrary>,
                            com::Dual<IFdtTopology, FdtLibrary>> {
public:
    // Stores a pointer though it takes a reference: a container always starts with a frame, but
    // Orphan must be able to clear it later. The container doesn't own the frame, so Orphan has to
    // run before the frame is destroyed.
    explicit FrameContainer(Frame& frame) : m_frame(&frame) {}

    // A DTM may hold the container longer than the frame lives; its calls fail from then on.
    void Orphan() { m_frame = nullptr; }

    // VARIANT_BOOL is a 16-bit type whose true is -1, so results must be VARIANT_TRUE or
    // VARIANT_FALSE and not a converted bool.
    HRESULT STDMETHODCALLTYPE SaveRequest(BSTR systemTag, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE LockDataSet(BSTR systemTag, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE UnlockDataSet(BSTR systemTag, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE GetXMLSchemaPath(BSTR* result) override;

    HRESULT STDMETHODCALLTYPE OnParameterChanged(BSTR systemTag, BSTR details) override;
    HRESULT STDMETHODCALLTYPE OnErrorMessage(BSTR systemTag, BSTR message) override;
    HRESULT STDMETHODCALLTYPE OnProgress(BSTR systemTag, BSTR title, LONG percent, VARIANT_BOOL show) override;
    HRESULT STDMETHODCALLTYPE OnUploadFinished(BSTR invokeId, VARIANT_BOOL success) override;
    HRESULT STDMETHODCALLTYPE OnDownloadFinished(BSTR invokeId, VARIANT_BOOL success) override;
    HRESULT STDMETHODCALLTYPE OnApplicationClosed(BSTR invokeId) override;
    HRESULT STDMETHODCALLTYPE OnFunctionChanged(BSTR systemTag) override;
    // The number is the place in the interface's method table. IDispatch takes 0 to 6, so in the
    // order given here OnParameterChanged is 7, OnFunctionChanged 13 and this one 14. A reserved
    // method keeps the later ones at their places and must not be dropped.
    HRESULT STDMETHODCALLTYPE ReservedSlot14() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE OnPrint(BSTR systemTag, BSTR functionCall) override;
    HRESULT STDMETHODCALLTYPE ReservedSlot16() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE OnOnlineStateChanged(BSTR systemTag, VARIANT_BOOL online) override;
    HRESULT STDMETHODCALLTYPE OnPreparedToRelease(BSTR systemTag) override;
    HRESULT STDMETHODCALLTYPE OnPreparedToReleaseCommunication(BSTR systemTag) override;
    HRESULT STDMETHODCALLTYPE OnInvokedFunctionFinished(BSTR invokeId, VARIANT_BOOL success) override;
    HRESULT STDMETHODCALLTYPE OnScanResponse(BSTR invokeId, BSTR response) override;

    HRESULT STDMETHODCALLTYPE OnStateTransition(BSTR systemTag, BSTR transition) override;

    HRESULT STDMETHODCALLTYPE OnScanResult(BSTR invokeId, BSTR response) override;

    HRESULT STDMETHODCALLTYPE OnStartTransaction(BSTR systemTag, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE OnAuditTrailEvent(BSTR systemTag, BSTR document) override;
    HRESULT STDMETHODCALLTYPE OnEndTransaction(BSTR systemTag, VARIANT_BOOL* result) override;

    HRESULT STDMETHODCALLTYPE OnExplorerViewA(BSTR first, BSTR second) override;
    HRESULT STDMETHODCALLTYPE ReservedSlot8() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE OnExplorerViewC(BSTR first, BSTR second) override;
    HRESULT STDMETHODCALLTYPE OnExplorerViewB(BSTR first, BSTR second) override;

    HRESULT STDMETHODCALLTYPE OpenActiveXControlRequest(BSTR systemTag, BSTR functionCall,
                                                        VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE CloseActiveXControlRequest(BSTR invokeId, VARIANT_BOOL* result) override;

    HRESULT STDMETHODCALLTYPE UserDialog(BSTR systemTag, BSTR document, BSTR* result) override;

    HRESULT STDMETHODCALLTYPE ReservedSlot7() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE GetChildNodes(BSTR systemTag, BSTR channelPath, BSTR* result) override;
    HRESULT STDMETHODCALLTYPE CreateChild(BSTR child, BSTR channelPath, BSTR* result) override;
    HRESULT STDMETHODCALLTYPE DeleteChild(BSTR child, BSTR channelPath, VARIANT_BOOL* result) override;
    // By COM's rule for out parameters the caller gets a reference of its own on the DTM and must
    // release it, apart from reporting the return through ReleaseDTMForSystemTag.
    HRESULT STDMETHODCALLTYPE GetDTMForSystemTag(BSTR systemTag, IDtm** result) override;
    HRESULT STDMETHODCALLTYPE ReservedSlot12() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE ReservedSlot13() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE ReleaseDTMForSystemTag(BSTR systemTag, VARIANT_BOOL* result) override;

private:
    using Argument = std::variant<BSTR, LONG, VARIANT_BOOL>;
    using Arguments = std::initializer_list<Argument>;

    // Private here, yet the base class can still call it, because access is checked against the
    // static type.
    IUnknown* FindInterface(const IID& id) override;

    // The arguments are borrowed: the list ends with the calling expression and the BSTRs belong
    // to the COM caller, so anything kept for later must be copied. The variant tells a LONG from
    // a VARIANT_BOOL by type, so a flag isn't mistaken for a number.
    std::optional<HRESULT> Report(Call call, Arguments arguments);
    HRESULT Hear(Call call, Arguments arguments);
    // Has the out parameter and the work for it, which Hear lacks. Being a template, it can be
    // instantiated only where its definition is visible.
    template <typename Result, typename Work>
    HRESULT Answer(Call call, Arguments arguments, Result* result, Work work);
    HRESULT Reserved();

    // Not owned, and null once Orphan has run, so it has to be tested before each use.
    Frame* m_frame;
};

} // namespace testbench
