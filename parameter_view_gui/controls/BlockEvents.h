#pragma once

#include <utility>

namespace gui {

// Sets a control's flag while it changes its own windows, so that it doesn't take that for the user's doing.
class CBlockEvents {
public:
    explicit CBlockEvents(bool& blocked) : m_blocked(blocked), m_wasBlocked(std::exchange(blocked, true)) {}
    CBlockEvents(const CBlockEvents&) = delete;
    CBlockEvents& operator=(const CBlockEvents&) = delete;
    ~CBlockEvents() { m_blocked = m_wasBlocked; }

private:
    bool& m_blocked;
    bool m_wasBlocked;
};

} // namespace gui
