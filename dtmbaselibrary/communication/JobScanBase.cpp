/*
 * Runs one scan for devices and sees to it that it ends in an answer, an error with an empty
 * answer, or silence after a cancel. InitializeBase reads the request, Execute registers the job
 * in a process-wide slot and calls DoExecute, and PostResponse queues the result, which Finish
 * later signals to the frame. CancelScan may run at the same time as the job, so it finds the job
 * through that slot, and the slot's mutex guards the pointer.
 */
#include "dtmbaselibrary/communication/JobScanBase.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

namespace {

constexpr wchar_t EmptyTopologyScan[] =
    L"<?xml version='1.0' ?><TopologyScan xmlns='x-schema:DTMTopologyScanSchema.xml'/>";

struct CurrentScan {
    std::mutex mutex;
    CJobScanBase* job = nullptr; // only while that job's Execute runs
};

CurrentScan& GetCurrentScan()
{
    static CurrentScan scan;
    return scan;
}

} // namespace

void CJobScanBase::InitializeBase(const std::wstring& invokeId, const std::wstring& request, Cancellable cancellable)
{
    SetInvokeId("CJobScanBase::InitializeBase", invokeId);
    m_cancellable = cancellable;
    // An empty request keeps the defaults: no bus category, no address ranges and scan mode None.
    if (request.empty())
        return;

    const xml::Document document =
        GetXMLLoader().LoadFromString(request, Validation::On, GetFdtCommonNamespaceManager());
    m_busCategory = CXMLUtilities::GetNodeValue(document, L"//@fdt:busCategory", Presence::Optional);
    m_scanMode = StringToAddressScope(CXMLUtilities::GetNodeValue(document, L"//@scanMode", Presence::Optional));
    for (const xml::Node& range : document.SelectAll(L"//BusAddressRange")) {
        m_addressRanges.push_back({CXMLUtilities::GetNodeValue(range, L"./@busAddressBegin", Presence::Required),
                                   CXMLUtilities::GetNodeValue(range, L"./@busAddressEnd", Presence::Optional)});
    }
}

void CJobScanBase::Execute()
{
    SetCurrentScan();
    try {
        // A cancelled scan skips the failure answer, so an error raised while it is being stopped
        // doesn't reach the frame.
        if (CollectErrors("CJobScanBase::Execute", [this] { DoExecute(); }).IsSet() && !IsCancelled())
            AnswerFailure();
    } catch (...) {
        // The slot holds a plain pointer, so it must be cleared on this path too, or a later
        // CancelScan could use a job that is gone.
        ClearCurrentScan();
        throw;
    }
    ClearCurrentScan();
}

void CJobScanBase::AnswerFailure()
{
    const CBaseException error("CJobScanBase::Execute", ErrorCode::ChannelScanFailed);
    m_notification.SignalError(error.GetDescription());
    LogException({}, error);
    // The answer depends on the scan mode: with None the frame gets a well-formed TopologyScan
    // without content, otherwise an empty text.
    PostResponse(m_scanMode == AddressScope::None ? EmptyTopologyScan : L"");
}

void CJobScanBase::PostResponse(std::wstring response)
{
    // Clearing comes before the test. From here on CancelScan no longer finds this job, so a
    // caller that got true from it can't be followed by a queued response.
    ClearCurrentScan();
    if (!IsCancelled())
        QueueResponse(std::move(response));
}

void CJobScanBase::Finish()
{
    if (!IsCancelled())
        m_notification.SignalScanResponse(GetInvokeId(), GetResponse());
}

void CJobScanBase::SetCurrentScan()
{
    CurrentScan& scan = GetCurrentScan();
    const std::scoped_lock lock(scan.mutex);
    scan.job = this;
}

void CJobScanBase::ClearCurrentScan()
{
    CurrentScan& scan = GetCurrentScan();
    const std::scoped_lock lock(scan.mutex);
    // Refuse gets here without Execute, and a later scan may have taken the slot. Another job's
    // entry must stay.
    if (scan.job == this)
        scan.job = nullptr;
}

bool CJobScanBase::CancelScan(const std::wstring& invokeId)
{
    CurrentScan& scan = GetCurrentScan();
    const std::scoped_lock lock(scan.mutex);
    // The lock is held from this test until the flag is set, so the job can't leave the slot in
    // between.
    if (!scan.job || !scan.job->IsCancellable() || scan.job->GetInvokeId() != invokeId)
        return false;
    scan.job->m_cancelled = true;
    return true;
}
