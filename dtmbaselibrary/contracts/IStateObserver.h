#pragma once

#include "dtmbaselibrary/contracts/DtmState.h"

class IStateObserver {
public:
    virtual ~IStateObserver() = default;

    // Runs on the thread that changed the state, with no lock held.
    virtual void OnStateTransition(DtmState previous, DtmState current, const std::wstring& argument) = 0;
};
