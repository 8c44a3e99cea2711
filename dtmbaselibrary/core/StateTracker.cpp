/*
 * Maps registration ids to a wanted state and an observer, and calls those whose state has been
 * entered. Notify works on a list copied under the lock, so observers run unlocked and may
 * register or unregister from within the call.
 */
#include "dtmbaselibrary/core/StateTracker.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/IdGenerator.h"

CStateTracker::RegistrationId CStateTracker::RegisterObserver(DtmState target, IStateObserver& observer)
{
    const RegistrationId id = CIdGenerator::GetId();
    const std::scoped_lock lock(m_mutex);
    m_registrations[id] = {target, &observer};
    return id;
}

void CStateTracker::Unregister(RegistrationId id)
{
    const std::scoped_lock lock(m_mutex);
    m_registrations.erase(id);
}

void CStateTracker::RemoveAll()
{
    const std::scoped_lock lock(m_mutex);
    m_registrations.clear();
}

void CStateTracker::Notify(DtmState previous, DtmState current, const std::wstring& argument) const
{
    // Each observer has its own LogErrors, so one that throws doesn't keep the rest from being
    // called.
    for (IStateObserver* observer : ObserversOf(current))
        LogErrors(L"", "", [&] { observer->OnStateTransition(previous, current, argument); });
}

std::vector<IStateObserver*> CStateTracker::ObserversOf(DtmState state) const
{
    std::vector<IStateObserver*> observers;
    const std::scoped_lock lock(m_mutex);
    for (const auto& [id, registration] : m_registrations) {
        if (registration.target == state)
            observers.push_back(registration.observer);
    }
    return observers;
}
