/*
 * Loads texts in XML and in binary form into a CLanguageSupport and checks, through the one string
 * that Shown builds, which language and texts are in force afterwards. Discard clears the earlier
 * texts, and Keep lays the new ones over them. A load that throws leaves the former state.
 */
#include "dtmbaselibrary/foundation/LanguageSupport.h"

#include "dtmbaselibrary/foundation/Conversions.h"
#include "tests/support/foundation/Matchers.h"
#include "tests/support/foundation/TempFolder.h"

namespace {

using enum ExistingTexts;

// YES occurs twice: the later Yes replaces Aye and loses its blanks. NO has no German text, which
// tells Keep from Discard.
constexpr char Localization[] = R"(<localization>
    <languages><language lcid='1033' code='en'/><language lcid='1031' code='de'/></languages>
    <text key='YES'><locale code='en'>Aye</locale></text>
    <text key='YES'><locale code='en'> Yes </locale><locale code='de'>Ja</locale></text>
    <text key='NO'><locale code='en'>No</locale></text>
  </localization>)";

std::string Number(std::uint32_t value)
{
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

std::string Text(const std::wstring& text)
{
    // The length counts characters without the terminating null, yet the null is written too: Ja
    // is the number 2 and then 6 bytes.
    return Number(text.size()) +
           std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
}

class LanguageSupport : public testing::Test {
protected:
    std::wstring Shown() const
    {
        return texts.GetLanguage() + L" " + texts.GetText(L"YES") + L" " + texts.GetText(L"NO");
    }

    CLanguageSupport texts;
    TempFolder folder;
};

TEST_F(LanguageSupport, ALanguageReplacesOrOverlaysTheLastOne)
{
    const std::wstring document = CConversions::to_wide(Localization);
    texts.SetLanguageFromString(document, L"1033", Discard);
    EXPECT_EQ(Shown(), L"1033 Yes No");
    texts.SetLanguageFromString(document, L"1031", Keep);
    EXPECT_EQ(Shown(), L"1031 Ja No");
    texts.SetLanguageFromString(document, L"1031", Discard);
    EXPECT_EQ(Shown(), L"1031 Ja ##NO");

    // The second id would select the language en if it were pasted between the quotes of an XPath;
    // it has to count as plain text that matches no language.
    for (const std::wstring unknown : {L"1036", L"0' or @code='en"})
        EXPECT_THAT([&] { texts.SetLanguageFromString(document, unknown, Discard); },
                    ThrowsCode(ErrorCode::LanguageNotSupported, unknown));
    texts.SetMissingTextPrefix(L"");
    EXPECT_EQ(Shown(), L"1031 Ja NO");
}

TEST_F(LanguageSupport, AFileIsReadOnceForEachLanguage)
{
    const std::wstring path = folder.Write(L"texts.xml", Localization);
    texts.SetLanguageFromFile(path, L"1033", Discard);
    // The next load succeeds although the file is now broken, so it did not read the file again;
    // another language does.
    folder.Write(L"texts.xml", "<broken");
    texts.SetLanguageFromFile(path, L"1033", Discard);
    EXPECT_THAT([&] { texts.SetLanguageFromFile(path, L"1031", Discard); }, ThrowsCode(ErrorCode::InvalidXmlFormat));
    EXPECT_EQ(Shown(), L"1033 Yes No");
}

TEST_F(LanguageSupport, ABinaryFileCutAnywhereGivesOnlyItsWholeRecords)
{
    const std::string first = Number(1031) + Text(L"YES") + Text(L"Ja");
    const std::string whole = first + Text(L"NO") + Text(L"Nein");
    // The first record ends at byte 26 (4 for the language, 12 for YES, 10 for Ja) and the second
    // at 50. The language counts only once a byte follows it, so 4 bytes alone give none.
    for (size_t size = 0; size <= whole.size(); ++size) {
        texts.SetLanguageFromBinaryFile(folder.Write(std::to_wstring(size), whole.substr(0, size)), Discard);
        EXPECT_EQ(Shown(), std::wstring(size > sizeof(std::uint32_t) ? L"1031" : L"") +
                               (size >= first.size() ? L" Ja" : L" ##YES") +
                               (size == whole.size() ? L" Nein" : L" ##NO"))
            << size;
    }

    // The length 0xFFFFFFFF goes far beyond the file; the load ends there and keeps the record
    // before it.
    texts.SetLanguageFromBinaryFile(folder.Write(L"huge", first + Number(0xFFFFFFFF) + Text(L"NO")), Discard);
    EXPECT_THAT([&] { texts.SetLanguageFromBinaryFile(folder.Path(L"missing"), Discard); },
                ThrowsCode(ErrorCode{ERROR_FILE_NOT_FOUND}));
    EXPECT_EQ(Shown(), L"1031 Ja ##NO");
}

} // namespace
