/*
 * Checks how CTextProvider chooses between the DTM's texts, its built-in ones and the key itself,
 * with a scripted DTM as the source.
 */
#include "parameter_view_gui/text/TextProvider.h"
#include "testbench/scripted_dtm/ScriptedDtm.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

// A number without a built-in text, so its mark comes through unchanged.
constexpr auto NoBuiltInText = static_cast<UIText>(12);

TEST(TextProvider, ABuiltInTextStandsInOnlyForTheDtmsMarkOfItsOwnKey)
{
    const auto dtm = com::Make<testbench::ScriptedDtm>(testbench::PageContents{});
    // The second text is a mark too, but of key 10 while key 1 is asked for. It therefore counts
    // as an ordinary text and is returned as it stands.
    dtm->texts = {{L"UI_TEXT_0", L"Verbunden"}, {L"UI_TEXT_1", L"##UI_TEXT_10"}};
    CTextProvider texts;
    texts.SetSources(nullptr, dtm);

    EXPECT_EQ(texts.GetUIText(UIText::Connected), L"Verbunden");
    EXPECT_EQ(texts.GetUIText(UIText::Disconnected), L"##UI_TEXT_10");
    EXPECT_EQ(texts.GetUIText(UIText::Ok), L"OK");
    EXPECT_EQ(texts.GetUIText(NoBuiltInText), L"##UI_TEXT_12");
    EXPECT_EQ(texts.GetText(L"Unknown"), L"##Unknown");

    texts.SetSources(nullptr, nullptr);
    EXPECT_EQ(texts.GetUIText(UIText::Connected), L"Connected");
    EXPECT_EQ(texts.GetUIText(NoBuiltInText), L"##UI_TEXT_12");
    EXPECT_EQ(texts.GetText(L"Unknown"), L"##Unknown");
}

TEST(TextProvider, ATranslationThatStartsWithTheMarkGivesTheTextItself)
{
    const auto dtm = com::Make<testbench::ScriptedDtm>(testbench::PageContents{});
    // A single # is not the mark and is kept as a translation. "##Other" begins with the mark, so
    // Translate returns "Marked", the text it was given.
    dtm->texts = {{L"Name", L"Bezeichnung"}, {L"Short", L"#"}, {L"Marked", L"##Other"}};
    CTextProvider texts;
    texts.SetSources(nullptr, dtm);

    for (const auto& [text, translation] :
         {std::pair{L"Name", L"Bezeichnung"}, {L"Short", L"#"}, {L"Marked", L"Marked"}, {L"Unknown", L"Unknown"}}) {
        EXPECT_EQ(texts.Translate(text), translation) << testing::PrintToString(text);
    }
    texts.SetSources(nullptr, nullptr);
    EXPECT_EQ(texts.Translate(L"Name"), L"Name");
}

} // namespace
} // namespace gui
