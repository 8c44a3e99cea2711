#pragma once

#include "dtmbaselibrary/contracts/DtmState.h"

// The sets that recur in the tables of allowed calls.
namespace DtmStateSets {

using enum DtmState;

inline constexpr DtmStates FromRunning = {Running, Configured, GoingOffline, Online, GoingOnline, CommunicationSet};
inline constexpr DtmStates FromConfigured = {Configured, GoingOffline, Online, GoingOnline, CommunicationSet};
inline constexpr DtmStates Communicating = {GoingOffline, Online, GoingOnline, CommunicationSet};
inline constexpr DtmStates NotGoingOffline = {Online, GoingOnline, CommunicationSet};

} // namespace DtmStateSets
