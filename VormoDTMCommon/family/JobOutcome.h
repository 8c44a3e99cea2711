#pragma once

#include "dtmbaselibrary/communication/IJobEnvironment.h"
#include "dtmbaselibrary/documents/SchemaVersion.h"
#include "dtmbaselibrary/foundation/Location.h"

// What the jobs of all devices do when they succeed or fail.

// Reported to a child with the answer to its connect.
inline constexpr SchemaVersion ConnectionVersion{1, 2, 2, 0};

// A DTM is online from its first connection to the end of its last. In any other state these do nothing.
void GoOnline(IDTMStatus& status);
void GoOffline(IDTMStatus& status);

// Ends DoExecute with a CommunicationError document as the job's answer.
[[noreturn]] void ThrowCommunicationError(const CLocation& location, CommunicationError error,
                                          const IJobEnvironment& environment);
