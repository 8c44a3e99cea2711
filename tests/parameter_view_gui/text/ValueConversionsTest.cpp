/*
 * Feeds texts to the number and boolean conversions and compares the result, or the message of the
 * exception, with the expected string. The cases sit at the limits of each type and at the points
 * where strict and lenient reading part.
 */
#include "parameter_view_gui/text/ValueConversions.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

constexpr const char* Empty = "Input is empty";
constexpr const char* Format = "Input format is not valid";
constexpr const char* Range = "Value is out of range";

// Each case is a text, and the number or the message that it gives.
template <class Convert>
void ExpectOutcomes(Convert convert, std::initializer_list<std::pair<std::wstring, std::string>> cases)
{
    for (const auto& [text, expected] : cases) {
        std::string outcome;
        try {
            // The unary plus turns a byte into an int, so 255 is printed as a number and not as a
            // character.
            outcome = (std::ostringstream() << +convert(text)).str();
        } catch (const std::exception& error) {
            // The message takes the place of the number, so a conversion that wrongly succeeds
            // fails the same comparison.
            outcome = error.what();
        }
        EXPECT_EQ(outcome, expected) << testing::PrintToString(text);
    }
}

TEST(ValueConversions, ABooleanIsOneOfFiveExactTexts)
{
    // An empty text is false here, whereas the strict number conversions refuse it.
    ExpectOutcomes(
        TextToBool,
        {{L"1", "1"}, {L"true", "1"}, {L"0", "0"}, {L"false", "0"}, {L"", "0"}, {L"True", Format}, {L"2", Format}});
}

TEST(ValueConversions, AStrictNumberIsTheWholeTextAndFitsItsType)
{
    // Blanks are accepted before the number but not after it, and a lone blank is a wrong format,
    // not an empty input.
    ExpectOutcomes([](auto text) { return TextToLong(text); }, {{L" 12", "12"},
                                                                {L"-2147483648", "-2147483648"},
                                                                {L"2147483648", Range},
                                                                {L"12 ", Format},
                                                                {L"1.5", Format},
                                                                {L" ", Format},
                                                                {L"", Empty}});
    // A minus is refused even behind a blank, instead of wrapping -1 to 4294967295 as the lenient
    // reading does.
    ExpectOutcomes([](auto text) { return TextToULong(text); },
                   {{L"4294967295", "4294967295"}, {L"4294967296", Range}, {L"-1", Format}, {L" -1", Format}});
    ExpectOutcomes([](auto text) { return TextToULong(text, Binary); }, {{L"101", "5"}, {L"102", Format}});
    // A leading zero does not mean octal: "010" is 10, not 8.
    ExpectOutcomes([](auto text) { return TextToByte(text); }, {{L"255", "255"}, {L"010", "10"}, {L"256", Range}});
    ExpectOutcomes(TextToDouble, {{L"-2.5e1", "-25"}, {L"2,5", Format}, {L"1e999", Range}, {L"", Empty}});
}

TEST(ValueConversions, A64BitNumberIsRefusedBeforeItWraps)
{
    // Too large a number is reported as a wrong format here, not as out of range.
    // 21000000000000000000 would wrap to 2553255926290448384, which is positive and looks valid,
    // so a look at the sign afterwards would not notice. A lone sign reads as 0.
    ExpectOutcomes(TextToInt64, {{L"-9223372036854775808", "-9223372036854775808"},
                                 {L"9223372036854775807", "9223372036854775807"},
                                 {L"9223372036854775808", Format},
                                 {L"-9223372036854775809", Format},
                                 {L"21000000000000000000", Format},
                                 {L"-21000000000000000000", Format},
                                 {L" 1", Format},
                                 {L"+", "0"},
                                 {L"-", "0"},
                                 {L"", Empty}});
    // Unlike the signed conversion, this one refuses a lone minus. The characters / and : are the
    // neighbours of 0 and 9 in the character table, so they test both ends of the digit check.
    ExpectOutcomes(TextToUInt64, {{L"18446744073709551615", "18446744073709551615"},
                                  {L"18446744073709551616", Format},
                                  {L"21000000000000000000", Format},
                                  {L"+7", "7"},
                                  {L"-", Format},
                                  {L"1/", Format},
                                  {L"1:", Format}});
}

TEST(ValueConversions, TheLenientReadingTakesWhatItCan)
{
    // The last two cases give the same number in different ways: -1 wraps around, while
    // 99999999999 is held at the largest value.
    ExpectOutcomes(
        LenientULong,
        {{L" 12abc", "12"}, {L"abc", "0"}, {L"", "0"}, {L"-1", "4294967295"}, {L"99999999999", "4294967295"}});
}

TEST(ValueConversions, ADoubleIsWrittenWithUpTo18Digits)
{
    EXPECT_EQ(DoubleToText(2.5), L"2.5");
    // The 18 digits show the binary neighbour of 0.1, while 2.5 is exact and gets no trailing
    // zeros.
    EXPECT_EQ(DoubleToText(0.1), L"0.100000000000000006");
    EXPECT_EQ(DoubleToText(std::numeric_limits<double>::lowest()), L"-1.79769313486231571e+308");
}

} // namespace
} // namespace gui
