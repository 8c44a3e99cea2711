/*
 * Pins down the edge cases of the helpers for numbers, bytes, strings, paths, enumerations and
 * ids. The larger tests run a table of inputs against expected results; where a conversion throws,
 * either its message or its exception type is compared.
 */
#include "dtmbaselibrary/foundation/Conversions.h"

#include "dtmbaselibrary/foundation/FdtEnumerations.h"
#include "dtmbaselibrary/foundation/IdGenerator.h"
#include "dtmbaselibrary/foundation/Paths.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"

#include <regex>

namespace {

// Puts the result or the exception's message into one string, so that one table column can state
// both. A byte is promoted to int by to_string and reads as a number, not as a character.
template <class Work>
std::string Outcome(Work work)
{
    try {
        return std::to_string(work());
    } catch (const std::exception& error) {
        return error.what();
    }
}

TEST(Conversions, ANumberIsTheWholeTextAndInRange)
{
    const std::string empty = "Input is empty", format = "Input format is not valid", range = "Value is out of range";
    // The limits are those of 32-bit types: 2147483648 is 2^31, one too many for long, and
    // 4294967296 is 2^32, one too many for unsigned long. A minus sign is a format error for the
    // unsigned types, not a wrapped value. The text with the null character has length 2, so the
    // conversion must not take the null for its end.
    const struct {
        std::wstring text;
        std::string asLong, asUlong, asByte;
    } cases[] = {
        {L" 255", "255", "255", "255"},
        {L"256", "256", "256", range},
        {L"-1", "-1", format, format},
        {L" -1", "-1", format, format},
        {L"2147483648", range, "2147483648", range},
        {L"4294967296", range, range, range},
        {L"12a", format, format, format},
        {std::wstring(L"1\0", 2), format, format, format},
        {L" ", format, format, format},
        {L"", empty, empty, empty},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(testing::PrintToString(expected.text));
        EXPECT_EQ(Outcome([&] { return CConversions::to_long(expected.text); }), expected.asLong);
        EXPECT_EQ(Outcome([&] { return CConversions::to_ulong(expected.text); }), expected.asUlong);
        EXPECT_EQ(Outcome([&] { return CConversions::to_byte(expected.text); }), expected.asByte);
    }
    EXPECT_EQ(CConversions::to_byte(L"fF", 16), 255);
    EXPECT_EQ(CConversions::to_string(std::uint8_t{200}) + CConversions::to_string(true), L"2001");
}

TEST(Conversions, BytesAndBooleans)
{
    EXPECT_EQ(CConversions::to_hex_string(Bytes{0x00, 0xAB, 0x7F}), L"00AB7F");
    EXPECT_EQ(CConversions::to_byte_array(L"00aB7F"), (Bytes{0x00, 0xAB, 0x7F}));
    EXPECT_THROW(CConversions::to_byte_array(L"0AB"), std::invalid_argument);
    // These pairs have the right length, but a sign or a blank is refused as well: both characters
    // must be hex digits.
    for (const wchar_t* pair : {L"0G", L"-1", L" 1"})
        EXPECT_THROW(CConversions::to_byte_array(pair), std::runtime_error);

    EXPECT_TRUE(CConversions::to_bool(L"1") && CConversions::to_bool(L"true"));
    EXPECT_FALSE(CConversions::to_bool(L"0") || CConversions::to_bool(L"false") || CConversions::to_bool(L""));
    EXPECT_THROW(CConversions::to_bool(L"True"), std::runtime_error);
}

TEST(StringUtilities, CutsAndComparesAtTheEdges)
{
    using Strings = CStringUtilities;
    EXPECT_TRUE(Strings::Equals(L"ABC", L"abc", true));
    EXPECT_FALSE(Strings::Equals(L"ABC", L"abc", false) || Strings::Equals(L"ABC", L"ab", true));
    // SubString gives nothing when the range passes the end: 1 + 3 is beyond the 3 characters of
    // abc. 2 + SIZE_MAX wraps round to 1, so an end computed by that sum would look valid.
    const std::pair<std::wstring, const wchar_t*> cases[] = {
        {Strings::GetAfterLast(L"a/b/c", L"/"), L"c"},
        {Strings::GetAfterLast(L"a/", L"/"), L""},
        {Strings::GetAfterLast(L"abc", L"/"), L"abc"},
        {Strings::GetBeforeFirst(L"a/b/c", L"/"), L"a"},
        {Strings::GetBeforeFirst(L"abc", L"/"), L"abc"},
        {Strings::SubString(L"abc", 1, 2), L"bc"},
        {Strings::SubString(L"abc", 1, 3), L""},
        {Strings::SubString(L"abc", 2, SIZE_MAX), L""},
        {Strings::ReplaceFirst(L"{0}{0}", L"{0}", L"x"), L"x{0}"},
        {CombineFilePath(L"", L"f"), L".\\f"},
        {CombineFilePath(L"C:\\", L"f"), L"C:\\f"},
        {CombineUrl(L"", L"c"), L"/c"},
        {CombineUrl(L"tag/", L"c"), L"tag/c"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
    // The directory must end in a separator for this to name a file, and the test program must be
    // called foundation_test.exe.
    EXPECT_TRUE(FileExists(GetModuleDirectory(nullptr) + L"foundation_test.exe"));
}

TEST(FdtEnumerations, WhatIsNotListedFallsBack)
{
    EXPECT_EQ(ApplicationIdToString(ApplicationId{10}), L"fdtOfflineParameterize");
    EXPECT_EQ(ApplicationIdToString(ApplicationId{17}), L"");
    EXPECT_EQ(CommunicationErrorToString(CommunicationError{11}), L"sequenceTimeExpired");
    EXPECT_EQ(UserLevelToString(UserLevel{7}), L"observer");
    EXPECT_EQ(FdtVersionToString(FdtVersion{2}), L"Fdt 1.2");
    // The comparison heeds case, so Operator is unknown and falls back to Observer.
    EXPECT_EQ(StringToUserLevel(L"Operator"), UserLevel::Observer);
    EXPECT_EQ(StringToDataSetState(L"allDataLoaded"), DataSetState{3});
}

TEST(IdGenerator, GivesFreshIds)
{
    const std::wstring guid = CIdGenerator::CreateGuidString();
    EXPECT_TRUE(std::regex_match(guid, std::wregex(L"[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}")));
    EXPECT_NE(CIdGenerator::CreateGuidString(), guid);
    const std::uint32_t id = CIdGenerator::GetId();
    EXPECT_GT(id, 0U);
    // Holds only while nothing else in the process draws an id between the two calls.
    EXPECT_EQ(CIdGenerator::GetId(), id + 1);
}

} // namespace
