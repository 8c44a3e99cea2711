#include "dtmbaselibrary/documents/StringObject.h"

#include <gtest/gtest.h>

namespace {

TEST(StringObject, LoadsABareValueOrTheTextOfItsElement)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"", L""},
        {L" a < b ", L" a < b "},
        {L"<Other>a</Other>", L"<Other>a</Other>"},
        {L"<Data><StringObject>a &amp; b</StringObject></Data>", L"a & b"},
    };
    for (const auto& [stored, value] : cases) {
        CStringObject object;
        object.LoadFromXML(stored);
        EXPECT_EQ(object.GetXML(), value);
        EXPECT_FALSE(object.IsDirty());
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
