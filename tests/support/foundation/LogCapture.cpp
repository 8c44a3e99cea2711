/*
 * Points the program's own logger at a file beside the module and reads back what has been added
 * since the capture was constructed. The constructor notes the file's length as the start; Text
 * reads from there, Records cuts that text into records of one level, and Count searches their
 * bodies. The file is read anew for each call, so later calls see later records.
 */
#include "tests/support/foundation/LogCapture.h"

#include "dtmbaselibrary/foundation/Conversions.h"
#include "platform/com/Module.h"
#include "platform/xml/Escape.h"

#include <algorithm>
#include <fstream>

namespace {

std::filesystem::path LogPath()
{
    return com::ModulePath() + L".log";
}

} // namespace

LogCapture::LogCapture()
{
    // The path goes into an attribute in single quotes, so it is escaped: an apostrophe or
    // ampersand in a folder name would otherwise break the configuration.
    GetLogger().Configure(L"<Configuration outFile='" + xml::Escape(LogPath().wstring()) +
                          L"' logLevel='5' truncate='1'/>");
    // Opened at its end after Configure, so that tellg gives the length in bytes and whatever is
    // already in the file stays out of the capture.
    std::ifstream file(LogPath(), std::ios::binary | std::ios::ate);
    m_start = file.tellg();
}

std::wstring LogCapture::Text() const
{
    std::ifstream file(LogPath(), std::ios::binary);
    file.seekg(static_cast<std::streamoff>(m_start));
    return CConversions::to_wide(std::string(std::istreambuf_iterator<char>(file), {}));
}

std::vector<LogRecord> LogCapture::Records(LogLevel level) const
{
    const std::wstring text = Text();
    const std::wstring mark = L"] Level: " + std::to_wstring(static_cast<int>(level));
    std::vector<LogRecord> records;
    for (size_t at = text.find(mark); at != text.npos; at = text.find(mark, at + 1)) {
        const size_t lineEnd = text.find(L'\n', at);
        // The source follows the mark and a comma with a space. For level 1 the mark has 10
        // characters, so the source starts 12 after the match, but no later than the line's end.
        const size_t sourceStart = std::min(at + mark.size() + std::size(L", ") - 1, lineEnd);
        const size_t nextHeader = text.find(L"] [TID=", lineEnd);
        // The body ends where the next record's header starts, which is the bracket that opens
        // before "] [TID=". The last record runs to the end of the text.
        const size_t end = nextHeader == text.npos ? text.size() : text.rfind(L'[', nextHeader);
        records.push_back(
            {level, text.substr(sourceStart, lineEnd - sourceStart), text.substr(lineEnd + 1, end - lineEnd - 1)});
    }
    return records;
}

size_t LogCapture::Count(LogLevel level, std::wstring_view part) const
{
    return std::ranges::count_if(Records(level),
                                 [&](const LogRecord& record) { return record.body.find(part) != part.npos; });
}
