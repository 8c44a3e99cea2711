/*
 * Configures CLogger from small XML texts and checks what reaches the log file, which levels are
 * enabled and when a configuration takes effect. File contents are matched as a whole against a
 * pattern, because time and thread id vary.
 */
#include "dtmbaselibrary/foundation/Logger.h"

#include "tests/support/foundation/TempFolder.h"

#include <regex>

namespace {

// The hour may be padded with a blank in place of a zero.
const std::string Header = R"(\[\d{4}-\d\d-\d\d [ \d]\d:\d\d:\d\d\.\d{3}\] \[TID=\d+\] )";

class Logger : public testing::Test {
protected:
    std::wstring ToFile(const std::wstring& attributes = L"") const
    {
        return L"<Configuration outFile='" + folder.Path(L"test.log") + L"' " + attributes + L"/>";
    }

    bool FileMatches(const std::string& pattern) const
    {
        return std::regex_match(folder.Read(L"test.log"), std::regex(pattern));
    }

    TempFolder folder;
};

TEST_F(Logger, WritesARecordAsFourLinesUnderOneHeader)
{
    CLogger logger;
    ASSERT_TRUE(logger.Configure(ToFile()));
    EXPECT_TRUE(logger.Log(LogLevel::Error, L"TAG", std::wstring(L"place"), L"message"));
    EXPECT_TRUE(logger.Log(LogLevel::Warning, L"", std::wstring(), L"", L"details"));
    // Info is above the default maximum of 2, so nothing is written and the pattern below has no
    // entry for it.
    EXPECT_FALSE(logger.Log(LogLevel::Info, L"", std::wstring()));
    EXPECT_TRUE(logger.Write(L"raw"));
    EXPECT_TRUE(FileMatches(Header + "Level: 1, TAG\nplace\nmessage\n\n" + Header + "Level: 2\n\n\ndetails\n" + Header +
                            "raw\n"));
}

TEST_F(Logger, TakesALevelByNameOrNumber)
{
    // Without the attribute, warnings are still logged. A number out of range or an unknown name
    // gives level 1 and is not moved to the nearest valid level: 9 becomes 1, not 5.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"", 2},
        {L"logLevel='LOG_LEVEL_INFO'", 3},
        {L"logLevel='LOG_LEVEL_LIBRARY_TRACE'", 5},
        {L"logLevel='4'", 4},
        {L"logLevel='0'", 1},
        {L"logLevel='9'", 1},
        {L"logLevel='log_level_info'", 1},
    };
    for (const auto& [attribute, maximum] : cases) {
        CLogger logger;
        ASSERT_TRUE(logger.Configure(L"<Configuration " + std::wstring(attribute) + L"/>"));
        EXPECT_TRUE(logger.IsEnabled(LogLevel{maximum})) << maximum;
        EXPECT_FALSE(logger.IsEnabled(LogLevel{maximum + 1})) << maximum;
    }
}

TEST_F(Logger, StaysOffUntilAConfigurationWorksAndThenKeepsIt)
{
    CLogger logger;
    EXPECT_FALSE(logger.Configure(L"<Configuration"));
    EXPECT_FALSE(logger.Configure(L"<Configuration outFile='" + folder.Path(L"missing\\test.log") + L"'/>"));
    EXPECT_FALSE(logger.Log(LogLevel::Error, L"", ""));
    EXPECT_FALSE(logger.Write(L""));

    EXPECT_TRUE(logger.Configure(ToFile()));
    // The second configuration reports success but has no effect: level 5 would have enabled Info.
    EXPECT_TRUE(logger.Configure(ToFile(L"logLevel='5'")));
    EXPECT_FALSE(logger.IsEnabled(LogLevel::Info));
}

TEST_F(Logger, AppendsUnlessToldToTruncate)
{
    // Only the value 1 truncates; true leaves the old text in place.
    for (const auto& [attribute, kept] : {std::pair{L"", "old"}, {L"truncate='true'", "old"}, {L"truncate='1'", ""}}) {
        folder.Write(L"test.log", "old");
        CLogger logger;
        logger.Configure(ToFile(attribute));
        logger.Write(L"new");
        // The logger still exists while the file is read, so Write must have passed its text on
        // before it returned.
        EXPECT_TRUE(FileMatches(kept + Header + "new\n"));
    }
}

} // namespace
