/*
 * Receives the COM calls of the DTMs and passes them on to the frame. Notifications go through
 * Hear and requests with a result through Answer; both use Report, which turns the arguments into
 * text and lets the frame record the call and play its script. Only when the script has no result
 * does a request do its real work, on the frame's settings, view host or topology. Once the
 * container has no frame, calls that reach Report answer RPC_E_DISCONNECTED.
 */
#include "testbench/frame/FrameContainer.h"

#include "platform/com/Automation.h"

namespace testbench {
namespace {

// Visitor for one argument. The flag has its own overload, so that it is written as a word and not
// as a number like LONG.
struct AsText {
    std::wstring operator()(BSTR text) const { return com::ToString(text); }
    std::wstring operator()(LONG number) const { return std::to_wstring(number); }
    std::wstring operator()(VARIANT_BOOL flag) const
    {
        if (flag == VARIANT_FALSE)
            return L"false";
        // A flag that is neither VARIANT_FALSE nor accepted as true keeps its number, so an odd
        // value stays visible in the record.
        return com::IsVariantTrue(flag) ? L"true" : std::to_wstring(flag);
    }
};

// The work of requests that need nothing but consent. The frame parameter is there because Answer
// passes it to all work.
VARIANT_BOOL Accept(const Frame&)
{
    return VARIANT_TRUE;
}

} // namespace

IUnknown* FrameContainer::FindInterface(const IID& id)
{
    // A withheld interface is looked up on every query, so Offer and Withhold also take effect on
    // a container already handed out.
    return m_frame && !m_frame->Offers(id) ? nullptr : ComObject::FindInterface(id);
}

// An empty result means that the frame is to do the work. The disconnected error comes back like a
// scripted result, which keeps Answer from using a null frame.
std::optional<HRESULT> FrameContainer::Report(Call call, Arguments arguments)
{
    if (!m_frame)
        return RPC_E_DISCONNECTED;
    // The thread is noted here, still on the caller's thread, before anything else can run.
    FrameCall record{call, {}, GetCurrentThreadId()};
    for (const Argument& argument : arguments)
        record.arguments.push_back(std::visit(AsText(), argument));
    return m_frame->Receive(record);
}

// No scripted result means S_OK, as there is nothing further to do. The guard is needed because
// conversions and scripted actions may throw, and a C++ exception must not leave a COM method.
HRESULT FrameContainer::Hear(Call call, Arguments arguments)
{
    return com::Guard([&] { return Report(call, arguments).value_or(S_OK); });
}

// A null result pointer is turned away before the call is reported, so it leaves no record.
// Otherwise the result is cleared first, so a refused or failed call hands back VARIANT_FALSE or a
// null pointer. After Refuse(Call::LockDataSet), for example, Report yields S_OK, the work is
// skipped and the DTM reads S_OK with VARIANT_FALSE.
template <typename Result, typename Work>
HRESULT FrameContainer::Answer(Call call, Arguments arguments, Result* result, Work work)
{
    if (!result)
        return E_POINTER;
    *result = {};
    return com::Guard([&]() -> HRESULT {
        if (const auto scripted = Report(call, arguments))
            return *scripted;
        *result = work(*m_frame);
        return S_OK;
    });
}

HRESULT FrameContainer::Reserved()
{
    // The answer of Hear is dropped: even a scripted result leaves this at E_NOTIMPL.
    Hear(Call::ReservedSlot, {});
    return E_NOTIMPL;
}

HRESULT FrameContainer::SaveRequest(BSTR systemTag, VARIANT_BOOL* result)
{
    return Answer(Call::SaveRequest, {systemTag}, result, Accept);
}

// No lock is kept, so a second lock or an unlock without a lock is accepted as well. Tests judge
// the pairing from the record.
HRESULT FrameContainer::LockDataSet(BSTR systemTag, VARIANT_BOOL* result)
{
    return Answer(Call::LockDataSet, {systemTag}, result, Accept);
}

HRESULT FrameContainer::UnlockDataSet(BSTR systemTag, VARIANT_BOOL* result)
{
    return Answer(Call::UnlockDataSet, {systemTag}, result, Accept);
}

// Detach gives the string to the caller, who has to free it.
HRESULT FrameContainer::GetXMLSchemaPath(BSTR* result)
{
    return Answer(Call::GetXMLSchemaPath, {}, result,
                  [](Frame& frame) { return com::Bstr(frame.m_schemaPath).Detach(); });
}

HRESULT FrameContainer::OnParameterChanged(BSTR systemTag, BSTR details)
{
    return Hear(Call::OnParameterChanged, {systemTag, details});
}

HRESULT FrameContainer::OnErrorMessage(BSTR systemTag, BSTR message)
{
    return Hear(Call::OnErrorMessage, {systemTag, message});
}

// The percentage is recorded as it comes, without a range check: 150 reads "150".
HRESULT FrameContainer::OnProgress(BSTR systemTag, BSTR title, LONG percent, VARIANT_BOOL show)
{
    return Hear(Call::OnProgress, {systemTag, title, percent, show});
}

// The first argument is the invoke id and not a system tag, so that is what Frame::WaitFor has to
// be given.
HRESULT FrameContainer::OnUploadFinished(BSTR invokeId, VARIANT_BOOL success)
{
    return Hear(Call::OnUploadFinished, {invokeId, success});
}

HRESULT FrameContainer::OnDownloadFinished(BSTR invokeId, VARIANT_BOOL success)
{
    return Hear(Call::OnDownloadFinished, {invokeId, success});
}

HRESULT FrameContainer::OnApplicationClosed(BSTR invokeId)
{
    return Hear(Call::OnApplicationClosed, {invokeId});
}

HRESULT FrameContainer::OnFunctionChanged(BSTR systemTag)
{
    return Hear(Call::OnFunctionChanged, {systemTag});
}

HRESULT FrameContainer::OnPrint(BSTR systemTag, BSTR functionCall)
{
    return Hear(Call::OnPrint, {systemTag, functionCall});
}

HRESULT FrameContainer::OnOnlineStateChanged(BSTR systemTag, VARIANT_BOOL online)
{
    return Hear(Call::OnOnlineStateChanged, {systemTag, online});
}

// The system tag must stay the first argument, since Receive files the completion under it.
HRESULT FrameContainer::OnPreparedToRelease(BSTR systemTag)
{
    return Hear(Call::OnPreparedToRelease, {systemTag});
}

HRESULT FrameContainer::OnPreparedToReleaseCommunication(BSTR systemTag)
{
    return Hear(Call::OnPreparedToReleaseCommunication, {systemTag});
}

HRESULT FrameContainer::OnInvokedFunctionFinished(BSTR invokeId, VARIANT_BOOL success)
{
    return Hear(Call::OnInvokedFunctionFinished, {invokeId, success});
}

// Has the same argument order as OnScanResult, which lets WaitForScan treat both answers alike: id
// first, document last.
HRESULT FrameContainer::OnScanResponse(BSTR invokeId, BSTR response)
{
    return Hear(Call::OnScanResponse, {invokeId, response});
}

HRESULT FrameContainer::OnStateTransition(BSTR systemTag, BSTR transition)
{
    // NewStateOf relies on the document being the second argument.
    return Hear(Call::OnStateTransition, {systemTag, transition});
}

HRESULT FrameContainer::OnScanResult(BSTR invokeId, BSTR response)
{
    return Hear(Call::OnScanResult, {invokeId, response});
}

HRESULT FrameContainer::OnStartTransaction(BSTR systemTag, VARIANT_BOOL* result)
{
    return Answer(Call::OnStartTransaction, {systemTag}, result, Accept);
}

HRESULT FrameContainer::OnAuditTrailEvent(BSTR systemTag, BSTR document)
{
    return Hear(Call::OnAuditTrailEvent, {systemTag, document});
}

HRESULT FrameContainer::OnEndTransaction(BSTR systemTag, VARIANT_BOOL* result)
{
    return Answer(Call::OnEndTransaction, {systemTag}, result, Accept);
}

HRESULT FrameContainer::OnExplorerViewA(BSTR first, BSTR second)
{
    return Hear(Call::OnExplorerViewA, {first, second});
}

HRESULT FrameContainer::OnExplorerViewC(BSTR first, BSTR second)
{
    return Hear(Call::OnExplorerViewC, {first, second});
}

HRESULT FrameContainer::OnExplorerViewB(BSTR first, BSTR second)
{
    return Hear(Call::OnExplorerViewB, {first, second});
}

HRESULT FrameContainer::OpenActiveXControlRequest(BSTR systemTag, BSTR functionCall, VARIANT_BOOL* result)
{
    return Answer(Call::OpenActiveXControlRequest, {systemTag, functionCall}, result, [&](Frame& frame) {
        // The local copy keeps the function alive even if the host is replaced while it runs.
        // Without a host the request is accepted.
        const auto open = frame.m_viewHost.open;
        return com::ToVariantBool(!open || open(com::ToString(systemTag), com::ToString(functionCall)));
    });
}

HRESULT FrameContainer::CloseActiveXControlRequest(BSTR invokeId, VARIANT_BOOL* result)
{
    return Answer(Call::CloseActiveXControlRequest, {invokeId}, result, [&](Frame& frame) {
        const auto close = frame.m_viewHost.close;
        return com::ToVariantBool(!close || close(com::ToString(invokeId)));
    });
}

HRESULT FrameContainer::UserDialog(BSTR systemTag, BSTR document, BSTR* result)
{
    // Gives the same prepared answer whatever the document asks; the question itself is found in
    // the record.
    return Answer(Call::UserDialog, {systemTag, document}, result,
                  [](Frame& frame) { return com::Bstr(frame.m_dialogAnswer).Detach(); });
}

HRESULT FrameContainer::GetChildNodes(BSTR systemTag, BSTR channelPath, BSTR* result)
{
    // Only the channel path selects the children; the system tag is merely recorded.
    return Answer(Call::GetChildNodes, {systemTag, channelPath}, result, [&](Frame& frame) {
        return com::Bstr(ChildNodesDocument(frame.Project().Children(com::ToString(channelPath)))).Detach();
    });
}

HRESULT FrameContainer::CreateChild(BSTR child, BSTR channelPath, BSTR* result)
{
    // The child argument is only recorded. The new tag is linked under the channel before the DTM
    // learns of it.
    return Answer(Call::CreateChild, {child, channelPath}, result, [&](Frame& frame) {
        const std::wstring systemTag = frame.Project().NewSystemTag();
        frame.Project().Link(com::ToString(channelPath), systemTag);
        return com::Bstr(systemTag).Detach();
    });
}

HRESULT FrameContainer::DeleteChild(BSTR child, BSTR channelPath, VARIANT_BOOL* result)
{
    // The DTM names the child first, but Unlink takes the channel path first.
    return Answer(Call::DeleteChild, {child, channelPath}, result, [&](Frame& frame) {
        return com::ToVariantBool(frame.Project().Unlink(com::ToString(channelPath), com::ToString(child)));
    });
}

HRESULT FrameContainer::GetDTMForSystemTag(BSTR systemTag, IDtm** result)
{
    return Answer(Call::GetDTMForSystemTag, {systemTag}, result, [&](Frame& frame) {
        // An unknown tag ends in E_INVALIDARG, unlike a refusal, which is S_OK with a null
        // pointer. Detach passes the reference on to the caller.
        com::Ptr<IDtm> dtm = frame.Project().Lend(com::ToString(systemTag));
        if (!dtm)
            com::Throw(E_INVALIDARG);
        return dtm.Detach();
    });
}

HRESULT FrameContainer::ReleaseDTMForSystemTag(BSTR systemTag, VARIANT_BOOL* result)
{
    // The counterpart of Lend above; the answer is whatever the topology says about taking the DTM
    // back.
    return Answer(Call::ReleaseDTMForSystemTag, {systemTag}, result,
                  [&](Frame& frame) { return com::ToVariantBool(frame.Project().TakeBack(com::ToString(systemTag))); });
}

} // namespace testbench
