/*
 * Checks the replacement of attribute values such as {KEY} by texts of the language store behind
 * GetLanguageSupport, which the first test fills and clears again.
 */
#include "dtmbaselibrary/documents/Translator.h"

#include "dtmbaselibrary/foundation/LanguageSupport.h"
#include "tests/support/foundation/Matchers.h"

namespace {

TEST(Translator, ReplacesOnlyAValueThatIsWhollyInBraces)
{
    GetLanguageSupport().AddText(L"KEY", L"R&D");
    // {KEY}{KEY} counts as one value in braces, named KEY}{KEY; no text has that name, so the name
    // itself comes out.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"{KEY}", L"R&D"},     {L"{UNKNOWN}", L"UNKNOWN"}, {L"{KEY}{KEY}", L"KEY}{KEY"}, {L"{}", L""}, {L"{", L"{"},
        {L" {KEY}", L" {KEY}"}, {L"KEY", L"KEY"},
    };
    for (const auto& [value, expected] : cases) {
        const xml::Document document = xml::Document::Parse(L"<a><given/><b value='" + value + L"'/></a>");
        // The selected node is a sibling of b, so passing an inner node translates its whole
        // document.
        CTranslator::TranslateAttributeValues(document.Select(L"//given"));
        EXPECT_THAT(ValuesAt(document.Xml(), L"//@value"), testing::ElementsAre(expected));
    }
    GetLanguageSupport().Clear();
}

TEST(Translator, NeedsADocument)
{
    EXPECT_THAT([] { CTranslator::TranslateAttributeValues({}); }, ThrowsCode(ErrorCode::InvalidArgument));
}

} // namespace
