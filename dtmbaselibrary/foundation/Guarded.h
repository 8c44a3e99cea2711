#pragma once

#include <mutex>
#include <utility>

namespace Threading {

// What std::atomic is for a number: a value that any thread may read or replace as a whole.
template <class Value>
class CGuarded {
public:
    Value Get() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_value;
    }

    // The old value is destroyed outside the lock.
    void Set(Value value)
    {
        const std::scoped_lock lock(m_mutex);
        std::swap(m_value, value);
    }

private:
    mutable std::mutex m_mutex;
    Value m_value = {};
};

} // namespace Threading
