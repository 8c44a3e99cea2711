#include "dtmbaselibrary/documents/StringObject.h"

#include <gtest/gtest.h>

namespace {

struct Stored {
    std::wstring text;
    std::wstring value; // as another object loads it
};

Stored StoreAndLoad(const std::wstring& value)
{
    CStringObject written;
    written.SetValue(value);
    Stored stored{written.GetXML(), L"not loaded"};
    CStringObject loaded;
    loaded.LoadFromXML(stored.text);
    EXPECT_FALSE(loaded.IsDirty());
    stored.value = loaded.GetValue();
    return stored;
}

std::wstring Repeated(const std::wstring& piece, size_t count)
{
    std::wstring text;
    for (size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST(StringObject, LoadsABareValueOrTheTextOfItsElement)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"", L""},
        {L" a < b ", L" a < b "},
        {L"<Other>a</Other>", L"<Other>a</Other>"},
        {L"<Data><StringObject>a &amp; b</StringObject></Data>", L"a & b"},
        {L"<StringObject>\r\n  a  b\r\n</StringObject>", L"a  b"},
        {L"<StringObject>&lt;StringObject&gt;A&lt;/StringObject&gt;</StringObject>", L"<StringObject>A</StringObject>"},
    };
    for (const auto& [stored, value] : cases) {
        CStringObject object;
        object.LoadFromXML(stored);
        EXPECT_EQ(object.GetValue(), value);
        EXPECT_FALSE(object.IsDirty());
    }
}

enum class Written { AsItStands, InAnElement };

TEST(StringObject, WritesAValueAsItStandsUnlessItWouldLoadAsAnotherAndReadsItBack)
{
    const struct {
        std::wstring value;
        Written form;
    } cases[] = {
        {L"", Written::AsItStands},
        {L"abc", Written::AsItStands},
        {L" a < b ", Written::AsItStands},
        {L"<Other>a</Other>", Written::AsItStands},
        {L"<StringObject>", Written::AsItStands},
        {L"<!DOCTYPE a><StringObject>A</StringObject>", Written::AsItStands},
        {L" <?xml version='1.0'?><StringObject>A</StringObject>", Written::AsItStands},
        // Characters that no document may hold keep the text from parsing.
        {L"<StringObject>A\x01</StringObject>", Written::AsItStands},
        {L"<StringObject>A\xD800</StringObject>", Written::AsItStands},
        {L"<StringObject>A\xFFFF</StringObject>", Written::AsItStands},

        {L"<StringObject>A</StringObject>", Written::InAnElement},
        {L"<StringObject>a &amp; b &#65;&#x1F600; &lt;c&gt; \"'</StringObject>", Written::InAnElement},
        {L"<StringObject><![CDATA[<x> & ]]]]><![CDATA[>]]></StringObject>", Written::InAnElement},
        {L"<Data>\r\n\t<StringObject>a\r\nb\rc\td  e\n\n</StringObject>\r\n</Data>", Written::InAnElement},
        {L"<?xml version='1.0' encoding='UTF-8'?>\r\n<StringObject>A</StringObject>", Written::InAnElement},
        {L"\xFEFF<StringObject xml:space='preserve'>\xA0 A \x3000</StringObject>", Written::InAnElement},
        {L"<x:StringObject xmlns:x='urn:x'>\U0001F600\u00e4\u4e2d</x:StringObject><!-- -->", Written::InAnElement},
        {L"<StringObject/>", Written::InAnElement},
        {L"<StringObject>   </StringObject>", Written::InAnElement},
        // How the first value of this kind is written
        {L"<StringObject>&lt;StringObject&gt;A&lt;/StringObject&gt;</StringObject>", Written::InAnElement},
    };
    for (const auto& [value, form] : cases) {
        SCOPED_TRACE(testing::PrintToString(value));
        const Stored stored = StoreAndLoad(value);
        EXPECT_TRUE(CStringObject::IsStorable(value));
        EXPECT_EQ(stored.text == value, form == Written::AsItStands);
        EXPECT_EQ(stored.value, value);
    }
}

// Nothing that loads as a StringObject element keeps them, so such a value is not storable.
TEST(StringObject, SuchAValueLosesOnlyTheBlanksAtItsEnds)
{
    for (const wchar_t* value : {L" <StringObject>A</StringObject>", L"<StringObject>A</StringObject>\r\n"}) {
        EXPECT_FALSE(CStringObject::IsStorable(value));
        EXPECT_EQ(StoreAndLoad(value).value, L"<StringObject>A</StringObject>");
    }
}

// Wine's parser holds no text node of ten million bytes, nor a document of as many unless it ends in a long item. Each
// value loads as another, and ends so that it parses: one of many elements, one that escaping makes twice as long, and
// one of more than ten million bytes in UTF-8 with a surrogate pair where a piece would end and a run of blanks longer
// than two pieces.
TEST(StringObject, AValueOfMillionsOfCharactersReadsBack)
{
    const size_t million = 1'000'000;
    const std::wstring longItem = L"<!--" + std::wstring(300, L' ') + L"-->";
    const std::wstring wide = std::wstring(3 * million - 15, L'\u4e2d') + L"\U0001F600<!---->x" +
                              std::wstring(6 * million + million / 2, L' ') + L"y";
    const std::wstring values[] = {
        L"<Data>" + Repeated(L"<b>" + std::wstring(million, L'a') + L"</b>", 12) + L"<StringObject/>" + longItem +
            L"</Data>",
        L"<StringObject>" + Repeated(Repeated(L"&lt;&amp;", million / 10) + L"<!---->", 6) + L"</StringObject>",
        L"<StringObject>" + wide + L"</StringObject>" + longItem,
    };
    for (const std::wstring& value : values) {
        CStringObject loaded;
        loaded.LoadFromXML(value);
        ASSERT_TRUE(loaded.GetValue() != value);
        const std::wstring readBack = StoreAndLoad(value).value;
        EXPECT_EQ(readBack.size(), value.size());
        EXPECT_TRUE(readBack == value);
    }
}

TEST(StringObject, OnlyAnotherValueMakesItDirty)
{
    CStringObject object;
    object.LoadFromXML(L"a");
    object.SetValue(L"a");
    EXPECT_FALSE(object.IsDirty());
    object.SetValue(L"A");
    EXPECT_TRUE(object.IsDirty());
}

} // namespace
