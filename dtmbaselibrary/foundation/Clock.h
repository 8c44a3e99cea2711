#pragma once

#include <chrono>

// Time as retry loops and deadlines see it, so that their tests need not wait.
class IClock {
public:
    virtual ~IClock() = default;

    // Counts from an arbitrary start and never goes back.
    virtual std::chrono::milliseconds Now() const = 0;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

IClock& GetSystemClock();
