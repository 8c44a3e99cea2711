/*
 * Declares the event sink that a child hands to its parent when it connects. It keeps no answers
 * itself and forwards them to the shared mailbox.
 */
#pragma once

#include "platform/idl/TypeLibraries.h"
#include "testbench/child/Mailbox.h"

#include <memory>

namespace testbench {

// Where the parent delivers a child's answers. The parent may hold it longer than the child lives.
class ChildSink final : public com::ComObject<com::Dual<IFdtCommunicationEvents, FdtLibrary, IDispatch>,
                                              com::Dual<IFdtCommunicationEvents2, FdtLibrary>> {
public:
    ChildSink(std::shared_ptr<Mailbox> mailbox, bool offersEvents2);

    HRESULT STDMETHODCALLTYPE OnAbort(BSTR communicationReference) override;
    HRESULT STDMETHODCALLTYPE OnConnectResponse(BSTR invokeId, BSTR response) override;
    HRESULT STDMETHODCALLTYPE OnDisconnectResponse(BSTR invokeId, BSTR response) override;
    HRESULT STDMETHODCALLTYPE OnTransactionResponse(BSTR invokeId, BSTR response) override;
    HRESULT STDMETHODCALLTYPE OnConnectResponseWithVersion(BSTR invokeId, BSTR parentVersion, BSTR response) override;

private:
    // Hides IFdtCommunicationEvents2 if the child doesn't offer it, so the parent has to use the
    // older interface.
    IUnknown* FindInterface(const IID& id) override;
    HRESULT Deliver(RequestKind kind, BSTR invokeId, BSTR response, BSTR parentVersion = nullptr);

    // Shared ownership, so that a call after the child's end still finds a mailbox.
    std::shared_ptr<Mailbox> m_mailbox;
    bool m_offersEvents2;
};

} // namespace testbench
