#include "dtmbaselibrary/foundation/Clock.h"

#include <windows.h>

namespace {

class CSystemClock final : public IClock {
public:
    std::chrono::milliseconds Now() const override { return std::chrono::milliseconds(GetTickCount64()); }

    void Sleep(std::chrono::milliseconds duration) override
    {
        if (duration.count() > 0)
            ::Sleep(static_cast<DWORD>(duration.count()));
    }
};

} // namespace

IClock& GetSystemClock()
{
    static CSystemClock clock;
    return clock;
}
