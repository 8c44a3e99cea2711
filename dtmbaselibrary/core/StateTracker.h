#pragma once

#include "dtmbaselibrary/contracts/IStateObserver.h"

#include <map>
#include <mutex>
#include <vector>

// Tells observers when the state that they registered for is entered. Any thread may use it.
class CStateTracker {
public:
    using RegistrationId = std::uint32_t;

    // A notification that has begun may still reach an observer after it was unregistered.
    RegistrationId RegisterObserver(DtmState target, IStateObserver& observer);
    void Unregister(RegistrationId id);
    void RemoveAll();

    // In the order of registration. What an observer throws is logged.
    void Notify(DtmState previous, DtmState current, const std::wstring& argument) const;

private:
    struct Registration {
        DtmState target;
        IStateObserver* observer;
    };

    std::vector<IStateObserver*> ObserversOf(DtmState state) const;

    mutable std::mutex m_mutex;
    std::map<RegistrationId, Registration> m_registrations;
};
