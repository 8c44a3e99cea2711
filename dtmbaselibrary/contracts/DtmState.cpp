/*
 * Gives the text for a DTM state and tests whether a state belongs to the Communicating set.
 */
#include "dtmbaselibrary/contracts/DtmState.h"

#include "dtmbaselibrary/contracts/DtmStateSets.h"

using enum DtmState;

std::wstring StateToString(DtmState state)
{
    switch (state) {
    case Up: return L"Up";
    case NewCreated: return L"NewCreated";
    case NewEnabled: return L"NewEnabled";
    case ExistingCreated: return L"ExistingCreated";
    case Running: return L"Running";
    case Configured: return L"Configured";
    case GoingOffline: return L"GoingOffline";
    case Online: return L"Online";
    case GoingOnline: return L"GoingOnline";
    case Destroyed: return L"Destroyed";
    case CommunicationSet: return L"CommunicationSet";
    case Zombie: return L"Zombie";
    }
    // Reached by a value outside the enumeration, such as 12 cast to DtmState.
    return L"?Unknown State?";
}

bool IsCommunicationState(DtmState state)
{
    // GoingOffline still counts and gives true, while Configured gives false. A value outside the
    // enumeration has no bit and gives false too.
    return DtmStateSets::Communicating.Contains(state);
}
