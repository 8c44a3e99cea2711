/*
 * Receives the parent's calls and passes them to the mailbox, each response tagged with the kind
 * of request that its method answers.
 */
#include "testbench/child/ChildSink.h"

#include "platform/com/Automation.h"

namespace testbench {

ChildSink::ChildSink(std::shared_ptr<Mailbox> mailbox, bool offersEvents2)
    : m_mailbox(std::move(mailbox)), m_offersEvents2(offersEvents2)
{}

HRESULT ChildSink::OnAbort(BSTR communicationReference)
{
    // An exception must not leave a COM method, so the work runs inside com::Guard, here and in
    // Deliver.
    return com::Guard([&] { m_mailbox->DeliverAbort(com::ToString(communicationReference)); });
}

HRESULT ChildSink::OnConnectResponse(BSTR invokeId, BSTR response)
{
    return Deliver(RequestKind::Connect, invokeId, response);
}

HRESULT ChildSink::OnDisconnectResponse(BSTR invokeId, BSTR response)
{
    return Deliver(RequestKind::Disconnect, invokeId, response);
}

HRESULT ChildSink::OnTransactionResponse(BSTR invokeId, BSTR response)
{
    return Deliver(RequestKind::Transaction, invokeId, response);
}

// Counts as an ordinary connect answer. If the parent calls both connect methods for one request,
// the second answer ends up among the strays.
HRESULT ChildSink::OnConnectResponseWithVersion(BSTR invokeId, BSTR parentVersion, BSTR response)
{
    return Deliver(RequestKind::Connect, invokeId, response, parentVersion);
}

IUnknown* ChildSink::FindInterface(const IID& id)
{
    return id == __uuidof(IFdtCommunicationEvents2) && !m_offersEvents2 ? nullptr : ComObject::FindInterface(id);
}

// Without a parent version the argument is a null BSTR, which by COM convention equals an empty
// string.
HRESULT ChildSink::Deliver(RequestKind kind, BSTR invokeId, BSTR response, BSTR parentVersion)
{
    return com::Guard([&] {
        m_mailbox->Deliver(kind, com::ToString(invokeId), com::ToString(response), com::ToString(parentVersion));
    });
}

} // namespace testbench
