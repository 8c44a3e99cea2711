/*
 * Keeps the list of planned faults and hands them out one occurrence at a time. Add appends to the
 * list, and Take searches it from the oldest entry for one that fits the caller's candidates and
 * service. An entry that fits no request stays in the list, so IsEmpty can remain false for as
 * long as nothing asks for that fault. Each method holds the mutex for its whole run.
 */
#include "testbench/controller/Fault.h"

#include <algorithm>

namespace testbench {

std::ostream& operator<<(std::ostream& out, Fault fault)
{
    // A value that is no enumerator prints nothing.
    switch (fault) {
    case Fault::Late: return out << "Late";
    case Fault::Split: return out << "Split";
    case Fault::SplitAfterHeader: return out << "SplitAfterHeader";
    case Fault::Silent: return out << "Silent";
    case Fault::HangUp: return out << "HangUp";
    case Fault::Truncated: return out << "Truncated";
    case Fault::CutByReset: return out << "CutByReset";
    case Fault::ResetAfterReply: return out << "ResetAfterReply";
    case Fault::WrongSequence: return out << "WrongSequence";
    case Fault::WrongMarker: return out << "WrongMarker";
    case Fault::WrongState: return out << "WrongState";
    case Fault::ErrorByte: return out << "ErrorByte";
    case Fault::SwitchHead: return out << "SwitchHead";
    case Fault::FailureStatus: return out << "FailureStatus";
    case Fault::ControllerBlockOnly: return out << "ControllerBlockOnly";
    case Fault::NotReady: return out << "NotReady";
    case Fault::NotReadyOtherHead: return out << "NotReadyOtherHead";
    case Fault::NoData: return out << "NoData";
    case Fault::TooMuchData: return out << "TooMuchData";
    case Fault::HeadBusy: return out << "HeadBusy";
    case Fault::HeadError: return out << "HeadError";
    case Fault::HeadNoAnswerYet: return out << "HeadNoAnswerYet";
    case Fault::NoAnswer: return out << "NoAnswer";
    case Fault::BadCheckByte: return out << "BadCheckByte";
    case Fault::WrongDelimiter: return out << "WrongDelimiter";
    case Fault::CountPastEnd: return out << "CountPastEnd";
    case Fault::CountBelowTwo: return out << "CountBelowTwo";
    case Fault::CommunicationStatus: return out << "CommunicationStatus";
    case Fault::ShortIdentity: return out << "ShortIdentity";
    }
    return out;
}

void FaultPlan::Add(Fault fault, int times, std::optional<Service> only)
{
    // A count of zero must not get in: Take lowers the count before comparing it with zero, so
    // such an entry would never be removed.
    const std::scoped_lock lock(m_mutex);
    if (times > 0)
        m_entries.push_back({fault, times, only});
}

void FaultPlan::Clear()
{
    const std::scoped_lock lock(m_mutex);
    m_entries.clear();
}

bool FaultPlan::IsEmpty() const
{
    const std::scoped_lock lock(m_mutex);
    return m_entries.empty();
}

std::optional<Fault> FaultPlan::Take(std::initializer_list<Fault> candidates, Service service)
{
    // Search and countdown share one lock, so two threads can't take the same last occurrence.
    const std::scoped_lock lock(m_mutex);
    // An entry without a service fits any. The order of the candidates doesn't matter, only that
    // of the plan: with NotReady planned before WrongState, a call that offers WrongState alone
    // passes over NotReady and leaves it waiting.
    const auto entry = std::ranges::find_if(m_entries, [&](const Entry& planned) {
        return planned.only.value_or(service) == service && std::ranges::count(candidates, planned.fault) > 0;
    });
    if (entry == m_entries.end())
        return std::nullopt;
    // Copied first, because erasing the entry invalidates the iterator.
    const Fault fault = entry->fault;
    if (--entry->times == 0)
        m_entries.erase(entry);
    return fault;
}

} // namespace testbench
