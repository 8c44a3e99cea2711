/*
 * Parses short version texts over a preset value, so parts that the text does not supply can be
 * recognized afterwards.
 */
#include "dtmbaselibrary/documents/SchemaVersion.h"

#include "tests/support/foundation/LogCapture.h"

#include <gtest/gtest.h>

namespace {

constexpr SchemaVersion Before = {9, 9, 9, 9};

TEST(SchemaVersion, ReadsOneDigitForEachPartAfterTheLastDot)
{
    const std::pair<const wchar_t*, SchemaVersion> cases[] = {
        {L"1.21", {1, 2, 1, 9}},    {L"1.2", {1, 2, 9, 9}},  {L"10.3456", {10, 3, 4, 5}},
        {L"1.2.1.0", {1, 0, 9, 9}}, {L"1.2x", {1, 2, 0, 9}}, {L"1.", {1, 9, 9, 9}},
    };
    for (const auto& [text, expected] : cases) {
        SchemaVersion version = Before;
        version.Parse(text);
        EXPECT_EQ(version, expected) << text;
    }
}

TEST(SchemaVersion, ATextThatIsNoVersionIsOnlyLogged)
{
    for (const auto& [text, message] :
         {std::pair(L"3", L"Schema version error"), std::pair(L".5", L"Input is empty")}) {
        // Made anew for each text, so the count of one belongs to that text alone.
        const LogCapture log;
        SchemaVersion version = Before;
        version.Parse(text);
        EXPECT_EQ(version, Before);
        EXPECT_EQ(log.Count(LogLevel::Error, message), 1U);
    }
}

} // namespace
