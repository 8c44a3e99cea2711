#pragma once

#include "platform/threading/Handle.h"

namespace win {

class Event {
public:
    enum class Kind { AutoReset, ManualReset };

    explicit Event(Kind kind = Kind::AutoReset);

    void Set() const { SetEvent(Get()); }
    void Reset() const { ResetEvent(Get()); }
    // Dispatches no messages. False when the time ran out.
    bool Wait(DWORD milliseconds = INFINITE) const { return WaitForSingleObject(Get(), milliseconds) == WAIT_OBJECT_0; }
    HANDLE Get() const { return m_handle.get(); }

private:
    Handle m_handle;
};

} // namespace win
