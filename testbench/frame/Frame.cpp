/*
 * Holds what the frame remembers and decides for the calls its DTMs make. Each call reaches
 * Receive, which records it, files it if it ends a request, and looks up the scripted answer. The
 * waiting methods pump messages and look again in the record or among the filed completions until
 * a match appears. The record and the completions are touched only under the mutex, which is never
 * held while pumping or while a scripted action runs.
 */
#include "testbench/frame/Frame.h"

#include "testbench/frame/ComCalls.h"
#include "testbench/frame/FrameContainer.h"

#include <algorithm>
#include <array>

namespace testbench {
namespace {

constexpr std::array Completions = {Call::OnPreparedToRelease, Call::OnPreparedToReleaseCommunication,
                                    Call::OnScanResponse, Call::OnScanResult};

} // namespace

Frame::Frame(FdtVersion version) : m_version(version), m_container(com::Make<FrameContainer>(*this))
{
    if (version == FdtVersion::Fdt12)
        m_withheld = {__uuidof(IDtmEvents2), __uuidof(IScanResponseEvents)};
}

Frame::~Frame()
{
    // The container is reference counted and can outlive the frame if a DTM still holds it, so it
    // must be cut off first.
    m_container->Orphan();
}

IFdtContainer* Frame::Container() const
{
    return m_container.Get();
}

bool Frame::IsContainerHeld() const
{
    // One reference is the frame's own, so a count of 2 already means an outside holder.
    return ReferenceCount(*Container()) > 1;
}

void Frame::Offer(const IID& frameInterface)
{
    // Removes every matching entry, so one Offer undoes repeated calls of Withhold.
    std::erase(m_withheld, frameInterface);
}

void Frame::Withhold(const IID& frameInterface)
{
    m_withheld.push_back(frameInterface);
}

bool Frame::Offers(const IID& frameInterface) const
{
    return std::find(m_withheld.begin(), m_withheld.end(), frameInterface) == m_withheld.end();
}

std::vector<FrameCall> Frame::Calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<FrameCall> Frame::Calls(Call call) const
{
    const std::lock_guard lock(m_mutex);
    std::vector<FrameCall> calls;
    std::ranges::copy_if(m_calls, std::back_inserter(calls), [&](const FrameCall& each) { return each.call == call; });
    return calls;
}

std::vector<std::wstring> Frame::ErrorMessages() const
{
    std::vector<std::wstring> messages;
    for (const FrameCall& call : Calls(Call::OnErrorMessage))
        messages.push_back(call.arguments.back());
    return messages;
}

void Frame::ClearCalls()
{
    const std::lock_guard lock(m_mutex);
    m_calls.clear();
}

std::optional<FrameCall> Frame::WaitFor(Call call, const std::optional<std::wstring>& firstArgument, Timeout timeout)
{
    std::optional<FrameCall> found;
    // Calls returns a fresh copy each time, so the match can be moved out and stays in the record.
    // A second wait finds the same oldest call again unless ClearCalls comes between.
    const auto arrived = [&] {
        for (FrameCall& each : Calls(call)) {
            if (!firstArgument || (!each.arguments.empty() && each.arguments.front() == *firstArgument)) {
                found = std::move(each);
                return true;
            }
        }
        return false;
    };
    return PumpUntil(arrived, timeout) ? found : std::nullopt;
}

std::optional<std::wstring> Frame::WaitForScan(const std::wstring& invokeId, Timeout timeout)
{
    std::optional<FrameCall> found;
    const auto arrived = [&] {
        // Taking removes the answer, so each one is handed out once.
        found = TakeCompletion(Call::OnScanResponse, invokeId);
        if (!found)
            found = TakeCompletion(Call::OnScanResult, invokeId);
        return found.has_value();
    };
    if (!PumpUntil(arrived, timeout))
        return std::nullopt;
    return found->arguments.back();
}

void Frame::FailNthCall(size_t n, HRESULT result)
{
    m_script.callsUntilFailure = n;
    m_script.nthResult = result;
}

std::optional<HRESULT> Frame::Receive(const FrameCall& call)
{
    std::unique_lock lock(m_mutex);
    if (m_recording)
        m_calls.push_back(call);
    // A later completion with the same call and first argument replaces one not yet taken.
    if (std::ranges::find(Completions, call.call) != Completions.end())
        m_completions.insert_or_assign({call.call, call.arguments.front()}, call);

    std::optional<HRESULT> result;
    // With n = 2 the first call lowers the count to 1 and falls through to its own scripted
    // result; the second reaches 0 and gets nthResult instead. At 0 the countdown stays off.
    if (m_script.callsUntilFailure > 0 && --m_script.callsUntilFailure == 0)
        result = m_script.nthResult;
    else if (const auto scripted = m_script.results.find(call.call); scripted != m_script.results.end())
        result = scripted->second;

    // A copy, and outside the lock: the action may change the script and cause further calls.
    const auto action = m_script.actions[call.call];
    // The result is already fixed, so a script change made by the action counts from the next
    // call.
    lock.unlock();
    if (action)
        action(call);
    return result;
}

std::optional<FrameCall> Frame::TakeCompletion(Call event, const std::wstring& firstArgument)
{
    const std::lock_guard lock(m_mutex);
    auto completion = m_completions.extract({event, firstArgument});
    if (!completion)
        return std::nullopt;
    return std::move(completion.mapped());
}

} // namespace testbench
