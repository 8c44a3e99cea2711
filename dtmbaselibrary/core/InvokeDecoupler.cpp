#include "dtmbaselibrary/core/InvokeDecoupler.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "platform/com/Apartment.h"
#include "platform/threading/Thread.h"

bool CInvokeDecoupler::Invoke(std::function<void()> work)
{
    if (!work)
        return false;
    const win::Thread thread = win::Thread::Start([work = std::move(work)]() mutable {
        const com::Apartment apartment;
        // What the work owns may hold COM objects, so it has to go before the apartment does.
        LogErrors(L"", "", std::exchange(work, nullptr));
    });
    return static_cast<bool>(thread);
}
