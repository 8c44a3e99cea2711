#pragma once

#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/core/StateTracker.h"

#include <atomic>

// A DTM's state, the changes that it may undergo and the calls that it allows. Any thread may use it.
class CDTMStateMachine {
public:
    DtmState GetState() const { return m_state; }
    bool IsCallAllowed(DtmCall call) const;

    // Throws InvalidStateTransition for a checked change that isn't allowed, as none from a state to itself is.
    void SetState(DtmState state, Transition transition, const std::wstring& argument);

    CStateTracker& GetStateTracker() { return m_tracker; }

private:
    std::atomic<DtmState> m_state = DtmState::Up;
    CStateTracker m_tracker;
};

std::wstring ConditionToString(DtmCall call);
