/*
 * Writes timestamped records to a file or, when none is configured, to the debugger. Configure
 * comes first: it reads the level and the file from an XML text and sets m_enabled, without which
 * Write does nothing. Log filters by level and lays out a record, Write takes a text as it is, and
 * both end in WriteRecord, where the mutex keeps records from mixing. These public calls are
 * noexcept and report failure as false, so logging can't throw into its caller.
 */
#include "dtmbaselibrary/foundation/Logger.h"

#include "dtmbaselibrary/foundation/Conversions.h"
#include "dtmbaselibrary/foundation/NameTable.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

#include <array>

namespace {

constexpr Named<LogLevel> LevelNames[] = {
    {LogLevel::Error, L"LOG_LEVEL_ERROR"},
    {LogLevel::Warning, L"LOG_LEVEL_WARNING"},
    {LogLevel::Info, L"LOG_LEVEL_INFO"},
    {LogLevel::Trace, L"LOG_LEVEL_TRACE"},
    {LogLevel::LibraryTrace, L"LOG_LEVEL_LIBRARY_TRACE"},
};

LogLevel ParseNameOrNumber(const std::wstring& text)
{
    LogLevel level = StringToLogLevel(text);
    com::Guard([&] {
        // A level name makes to_byte throw; Guard stops that, and the level found by name stays. A
        // number outside the range is ignored, which leaves Error.
        const LogLevel number{CConversions::to_byte(text)};
        if (number >= LogLevel::Error && number <= LogLevel::LibraryTrace)
            level = number;
    });
    return level;
}

win::Handle OpenLogFile(const std::wstring& path, bool truncate)
{
    const auto open = [&](DWORD access, DWORD disposition) {
        return win::AdoptHandle(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    // Emptying takes an open of its own, since the append-only open below keeps the file's
    // content.
    if (truncate)
        open(GENERIC_WRITE, CREATE_ALWAYS);
    // Append-only access keeps records whole when two frames share the file.
    return open(FILE_APPEND_DATA, OPEN_ALWAYS);
}

std::wstring RecordHeader()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::array<wchar_t, 64> header{};
    // The hour is padded with a blank, not a zero. A four-digit year and a ten-digit thread id
    // make 43 characters, well within 64.
    std::swprintf(header.data(), header.size(), L"[%04d-%02d-%02d %2d:%02d:%02d.%03d] [TID=%lu] ", now.wYear,
                  now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, GetCurrentThreadId());
    return header.data();
}

} // namespace

LogLevel StringToLogLevel(std::wstring_view text)
{
    return ValueOf(LevelNames, text, LogLevel::Error);
}

bool CLogger::Configure(const std::wstring& configuration) noexcept
{
    const std::scoped_lock lock(m_mutex);
    // The first configuration that works stays in force and later ones are ignored. After a
    // failure m_enabled is still false, so another call can try again.
    if (!m_enabled)
        com::Guard([&] { ApplyConfiguration(configuration); });
    return m_enabled;
}

void CLogger::ApplyConfiguration(const std::wstring& configuration)
{
    const xml::Document document = CXMLLoader().LoadFromString(configuration, Validation::Off);
    if (const xml::Node level = document.Select(L"//Configuration/@logLevel"))
        m_maximumLevel = ParseNameOrNumber(level.Value());

    const xml::Node path = document.Select(L"//Configuration/@outFile");
    if (path)
        m_file = OpenLogFile(path.Value(),
                             CXMLUtilities::GetNodeValue(document, L"//@truncate", Presence::Optional) == L"1");
    // Without an outFile logging is on and goes to the debugger; an outFile that can't be opened
    // leaves it off.
    m_enabled = !path || m_file;
}

bool CLogger::Log(LogLevel level, std::wstring_view source, const CLocation& location, std::wstring_view message,
                  std::wstring_view details) noexcept
{
    // The level is tested first, so a dropped record never costs the building of its location
    // text.
    return IsEnabled(level) && SUCCEEDED(com::Guard([&] {
               std::wstring record = L"Level: " + CConversions::to_string(static_cast<int>(level));
               if (!source.empty())
                   record.append(L", ").append(source);
               WriteRecord(record.append(L"\n")
                               .append(location.Text())
                               .append(L"\n")
                               .append(message)
                               .append(L"\n")
                               .append(details));
           }));
}

bool CLogger::Write(std::wstring_view text) noexcept
{
    return m_enabled && SUCCEEDED(com::Guard([&] { WriteRecord(text); }));
}

void CLogger::WriteRecord(std::wstring_view text)
{
    // Locked before the header is made, so times are taken in the order in which the records are
    // written.
    const std::scoped_lock lock(m_mutex);
    const std::wstring record = RecordHeader().append(text).append(L"\n");
    if (!m_file)
        return OutputDebugStringW(record.c_str());
    const std::string bytes = CConversions::to_ansi(record);
    DWORD written = 0;
    // Guard in Log and Write turns this exception into the result false.
    if (!WriteFile(m_file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        com::Throw(E_FAIL);
}

CLogger& GetLogger()
{
    static CLogger logger;
    return logger;
}
