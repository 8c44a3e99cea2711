/*
 * Pins down the edge cases of the string helpers: empty input, missing matches and ranges beyond
 * the end.
 */
#include "parameter_view_gui/text/Strings.h"

#include <gmock/gmock.h>

namespace gui {
namespace {

using testing::ElementsAre;

TEST(Strings, AnyOfTheSeparatorsCutsAndEmptyPiecesStay)
{
    // Two separators in a row enclose an empty piece, and one at the end is followed by another.
    EXPECT_THAT(Split(L"1..2,3.", L".,"), ElementsAre(L"1", L"", L"2", L"3", L""));
    EXPECT_THAT(Split(L"", L"."), ElementsAre(L""));
    EXPECT_EQ(TextBefore(L"11.0", L",."), L"11");
    EXPECT_EQ(TextBefore(L"11", L"."), L"11");
}

TEST(Strings, MidGivesAllThatIsAskedOrNothing)
{
    EXPECT_EQ(Mid(L"abcd", 1, 3), L"bcd");
    // One character too many gives nothing, not a shortened text. With SIZE_MAX, start plus count
    // would wrap to 0 and seem to fit.
    EXPECT_EQ(Mid(L"abcd", 1, 4), L"");
    EXPECT_EQ(Mid(L"abcd", 5, 0), L"");
    EXPECT_EQ(Mid(L"abcd", 1, SIZE_MAX), L"");
}

TEST(Strings, OnlyTheFirstOccurrenceIsReplaced)
{
    EXPECT_EQ(ReplaceFirst(L"{min} {min}", L"{min}", L"1"), L"1 {min}");
    EXPECT_EQ(ReplaceFirst(L"{max}", L"{min}", L"1"), L"{max}");
}

TEST(Strings, AJointHasExactlyOneSeparator)
{
    for (const wchar_t* first : {L"a", L"a\\"}) {
        for (const wchar_t* second : {L"b", L"\\b"})
            EXPECT_EQ(JoinWithSeparator(first, second, L"\\"), L"a\\b");
    }
    EXPECT_EQ(JoinWithSeparator(L"a", L"b", L""), L"ab");
}

} // namespace
} // namespace gui
