/*
 * Creates validators from small control data documents and checks the verdict for single values.
 * The attributes of the outer element choose between signed, unsigned and binary numbers; those of
 * the inner one set the type, the limits and the step. A declaration that can't be used must give
 * no validator.
 */
#include "parameter_view_gui/controls/ValidatorFactory.h"
#include "parameter_view_gui/text/XmlFunctions.h"
#include "tests/support/views/ViewFixture.h"

namespace gui {
namespace {

// Validate returns no text for a good value; this word takes its place, so that good and bad
// values fit one table.
constexpr const wchar_t* Valid = L"valid";
constexpr const wchar_t* NoWholeNumber = L"text 22";
constexpr const wchar_t* NoFloatingNumber = L"text 23";

class Validators : public testing::Test {
protected:
    std::unique_ptr<IValidator> Create(const std::wstring& holder, const std::wstring& validator) const
    {
        // The document ends with this method, so the validator returned must work without it.
        const auto element =
            LoadXmlDocument(L"<ControlData " + holder + L"><Validator " + validator + L"/></ControlData>");
        return CValidatorFactory(m_page.GetTextProvider()).CreateValidator(element.Root());
    }

    void Expect(const std::wstring& holder, const std::wstring& declaration,
                std::initializer_list<std::pair<std::wstring, std::wstring>> cases) const
    {
        const auto validator = Create(holder, declaration);
        ASSERT_TRUE(validator);
        for (const auto& [value, verdict] : cases)
            EXPECT_EQ(validator->Validate(value).value_or(Valid), verdict) << testing::PrintToString(value);
    }

private:
    RecordingContext m_page;
};

TEST_F(Validators, ASignedNumberKeepsItsLimitsAndItsStep)
{
    // The range is checked before the step: 11 breaks both rules but is reported as out of range.
    Expect(L"", L"type='numericRange' min='-10' max='+10' step='5'",
           {{L"-10", Valid},
            {L"10", Valid},
            {L"-7", L"divisible by 5"},
            {L"11", L"within -10 and 10"},
            {L"-15", L"within -10 and 10"},
            {L"5x", NoWholeNumber},
            {L"", NoWholeNumber}});
    // The lower-case type name doesn't select unsigned numbers. The lowest 64-bit number with a
    // step of -1 is the pair whose division overflows, and it must pass.
    Expect(L"valueType='euint8'", L"type='numericRange' step='-1'",
           {{L"-9223372036854775808", Valid}, {L"21000000000000000000", NoWholeNumber}});
    // Limits in the wrong order are accepted, and 1 then fails.
    Expect(L"", L"type='numericRange' min='2' max='1'", {{L"1", L"within 2 and 1"}});
}

TEST_F(Validators, TheValueTypeSelectsUnsignedNumbers)
{
    Expect(L"valueType='EUInt16'", L"type='numericRange' max='300' step='2'",
           {{L"300", Valid}, {L"301", L"within 0 and 300"}, {L"3", L"divisible by 2"}, {L"-1", NoWholeNumber}});
    Expect(L"valueType='EUInt64'", L"type='numericRange'", {{L"18446744073709551615", Valid}});
}

TEST_F(Validators, TheEditFormatSelectsBinaryDigitsAndLimitsAreShownAsDeclared)
{
    // Limits are read as binary, so 1111 is 15 and 10000, being 16, is too large. The message
    // repeats the declared digits with their leading zeros, and the unreadable step is ignored
    // here.
    Expect(L"editFormat='%b' valueType='EUInt8'", L"type='numericRange' min='001' max='1111' step='junk'",
           {{L"101", Valid}, {L"10000", L"within 001 and 1111"}, {L"2", NoWholeNumber}});
    // Without a declared maximum the message ends after the word and.
    Expect(L"editFormat='%b'", L"type='numericRange' min='1'", {{L"0", L"within 1 and "}});
}

TEST_F(Validators, AFloatingNumberKeepsItsLimits)
{
    Expect(L"", L"type='numericRange_double' min='0.5' max='2'",
           {{L"0.5", Valid}, {L"2.5", L"within 0.5 and 2"}, {L"1,5", NoFloatingNumber}});
    // Without limits the range is infinite, yet nan is refused, as it compares with nothing.
    Expect(L"", L"type='numericRange_double'", {{L"-1e300", Valid}, {L"nan", L"within -inf and inf"}});
}

TEST_F(Validators, AnUnusableDeclarationGivesNone)
{
    // The last limit, 1e999, is too large for a double.
    for (const wchar_t* declaration : {L"", L"type='length'", L"type='numericRange' min='x'",
                                       L"type='numericRange' step='0.5'", L"type='numericRange_double' max='1e999'"})
        EXPECT_FALSE(Create(L"", declaration)) << testing::PrintToString(declaration);
}

} // namespace
} // namespace gui
