#pragma once

#include "dtmbaselibrary/foundation/FdtEnumerations.h"

#include <atomic>

// What the frame has told us about its user. Any thread may use it.
class CUserInfo {
public:
    // A document that is refused changes nothing.
    void LoadFromXML(const std::wstring& text);
    UserLevel GetUserLevel() const { return m_level; }

private:
    std::atomic<UserLevel> m_level = UserLevel::Observer;
};
