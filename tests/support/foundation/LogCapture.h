#pragma once

#include "dtmbaselibrary/foundation/Logger.h"

#include <filesystem>
#include <vector>

struct LogRecord {
    LogLevel level;
    std::wstring source;
    // The lines after the first: location, message and details.
    std::wstring body;
};

// Sees what the test program's own logger writes from its construction on. A DLL under test has a logger of its own.
class LogCapture {
public:
    LogCapture();

    std::wstring Text() const;
    std::vector<LogRecord> Records(LogLevel level) const;
    size_t Count(LogLevel level, std::wstring_view part) const;

private:
    std::uintmax_t m_start;
};
