#pragma once

#include <objbase.h>

namespace com {

// Makes the calling thread a single-threaded apartment for as long as it lives.
class Apartment {
public:
    Apartment() : m_entered(SUCCEEDED(CoInitialize(nullptr))) {}
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    ~Apartment()
    {
        if (m_entered)
            CoUninitialize();
    }

private:
    bool m_entered;
};

// COM passes it on from a caller to the thread that serves the call.
inline GUID LogicalThreadId()
{
    GUID id{};
    CoGetCurrentLogicalThreadId(&id);
    return id;
}

} // namespace com
