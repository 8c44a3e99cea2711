#pragma once

#include "dtmbaselibrary/foundation/Location.h"
#include "platform/threading/Handle.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

enum class LogLevel { Error = 1, Warning = 2, Info = 3, Trace = 4, LibraryTrace = 5 };

// Error for a text that names no level.
LogLevel StringToLogLevel(std::wstring_view text);

// Writes records to a file or to the debugger. It is off until it is configured, which works once. Any thread may log.
class CLogger {
public:
    // Takes <Configuration outFile='...' logLevel='...' truncate='1' />. True when logging is on afterwards.
    bool Configure(const std::wstring& configuration) noexcept;

    // For a caller whose texts are costly to build.
    bool IsEnabled(LogLevel level) const noexcept { return m_enabled && level <= m_maximumLevel; }

    // True when a record was written. The source is the DTM's tag, where there is one.
    bool Log(LogLevel level, std::wstring_view source, const CLocation& location, std::wstring_view message = {},
             std::wstring_view details = {}) noexcept;
    // One line, whatever the level.
    bool Write(std::wstring_view text) noexcept;

private:
    void ApplyConfiguration(const std::wstring& configuration);
    void WriteRecord(std::wstring_view text);

    std::mutex m_mutex;
    win::Handle m_file;
    std::atomic<bool> m_enabled = false;
    std::atomic<LogLevel> m_maximumLevel = LogLevel::Warning;
};

CLogger& GetLogger();
