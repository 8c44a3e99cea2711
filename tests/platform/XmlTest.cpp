#include "platform/xml/Document.h"

#include "platform/xml/Escape.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr wchar_t Awkward[] = L"a<b>&amp; 'c' \"d\"\te\r\n\u00e4\u4e2d\U0001F600";

xml::Document Sample()
{
    const xml::Document document = xml::Document::Parse(LR"(<?xml version='1.0'?>
        <FDT xmlns='urn:main' xmlns:t='urn:types' xmlns:unused='urn:unused'>
          <Device id='1' t:tag='first'>
            <t:Bus id='2' kind='or'/>
            <t:Bus id='3'><Entry id='4' xmlns:deep='urn:deep'/></t:Bus>
          </Device>
          <Device id='5' tag='plain'>  some text  </Device>
        </FDT>)");
    document.SetSelectionNamespaces({{L"fdt", L"urn:types"}, {L"other", L"urn:other"}});
    return document;
}

TEST(Xml, QueriesFollowTheRulesOfMsxml3)
{
    const std::pair<const wchar_t*, std::vector<std::wstring>> cases[] = {
        {L"/FDT/Device/@id", {L"1", L"5"}},
        {L"//Device[0]/@id", {L"1"}},
        {L"//t:Bus[1]/@id", {L"3"}},
        {L"//fdt:Bus/@id", {L"2", L"3"}},
        {L"//Bus/@id", {}},
        {L"//other:Bus/@id", {}},
        {L"//@fdt:tag", {L"first"}},
        {L"//@tag", {L"plain"}},
        {L"//t:Bus[not(Entry)]/@id", {L"2"}},
        {L"//*[@kind='or' or @id=4]/@id", {L"2", L"4"}},
        {L"//Device[t:Bus and @t:tag != 'Device']/@id", {L"1"}},
        {L"//Entry/../@id | //Entry/./@id", {L"3", L"4"}},
    };
    for (const auto& [query, expected] : cases) {
        std::vector<std::wstring> found;
        for (const xml::Node& match : Sample().SelectAll(query))
            found.push_back(match.Value());
        EXPECT_THAT(found, ElementsAreArray(expected)) << testing::PrintToString(query);
    }
    EXPECT_EQ(Sample().SelectWhere(L"//Device", L"tag", L"plain").Text(), L"some text");
    EXPECT_FALSE(Sample().SelectWhere(L"//Device", L"id", L"' or ''='"));
}

TEST(Xml, AnAttributeIsSetOnceAndCanBeRemovedWhileItIsHeld)
{
    for (const std::wstring name : {L"id", L"tag", L"t:tag", L"fdt:tag", L"t:added", L"other:added"}) {
        SCOPED_TRACE(testing::PrintToString(name));
        const xml::Document document = Sample();
        const xml::Node device = document.Select(L"//Device");
        device.SetAttribute(name, L"once");
        device.SetAttribute(name, Awkward);
        EXPECT_EQ(device.Attribute(name), Awkward);

        const xml::Document reloaded = xml::Document::Parse(document.Xml());
        reloaded.SetSelectionNamespaces({{L"fdt", L"urn:types"}});
        EXPECT_EQ(reloaded.Select(L"//Device/@" + name).Value(), Awkward);

        const xml::Node held = device.Select(L"@" + name);
        const size_t count = device.Attributes().size();
        device.RemoveAttribute(name);
        device.RemoveAttribute(name);
        EXPECT_EQ(device.Attribute(name), std::nullopt);
        EXPECT_EQ(device.Attributes().size(), count - 1);
        EXPECT_EQ(held.Value(), Awkward);
    }
}

TEST(Xml, NeitherDeclarationsNorLayoutCountAsContent)
{
    const xml::Document document = Sample();
    EXPECT_THAT(document.Root().Attributes(), IsEmpty());
    EXPECT_EQ(document.Root().Children().size(), 2U);
    EXPECT_EQ(document.Select(L"//Device[1]").Children().size(), 1U);
    EXPECT_TRUE(document.DeclaresNamespace(L"urn:unused"));
    EXPECT_TRUE(document.DeclaresNamespace(L"urn:deep"));
    EXPECT_FALSE(document.DeclaresNamespace(L"urn:other"));
}

TEST(Xml, AnInnerElementStandsAlone)
{
    EXPECT_THAT(Sample().Select(L"//t:Bus[1]").Xml(),
                IsSameXml(L"<t:Bus xmlns:t='urn:types' xmlns='urn:main' id='3'><Entry id='4'/></t:Bus>"));
    const std::wstring leaf = Sample().Select(L"//t:Bus").Xml();
    EXPECT_THAT(leaf, testing::Not(HasText(L"urn:main")));
    EXPECT_THAT(leaf, testing::Not(HasText(L"urn:unused")));
}

TEST(Xml, AnElementFromAnotherDocumentOutlivesThatDocument)
{
    const xml::Document target = xml::Document::Parse(L"<Root><Old/><Last/></Root>");
    target.Root().InsertBefore(Sample().Select(L"//t:Bus"), target.Select(L"//Old")).SetAttribute(L"id", L"9");
    target.Root().Replace(target.Select(L"//Old"), Sample().Select(L"//Entry"));
    EXPECT_THAT(target.Xml(), IsSameXml(L"<Root><t:Bus xmlns:t='urn:types' id='9' kind='or'/>"
                                        L"<Entry xmlns='urn:main' id='4'/><Last/></Root>"));
}

TEST(Xml, WhatIsWrittenCanAlwaysBeReadAgain)
{
    const std::wstring illegal(L"a\0b\x1\xFFFF", 5);
    const std::wstring replaced = L"a\uFFFDb\uFFFD\uFFFD";
    EXPECT_THAT(ValuesAt(L"<a v='" + xml::Escape(Awkward) + L"' w=\"" + xml::Escape(illegal) + L"\"/>", L"//@*"),
                ElementsAre(Awkward, replaced));

    const xml::Document document = xml::Document::Parse(L"<a v=''/>");
    document.Select(L"//@v").SetValue(illegal);
    document.Root().SetAttribute(L"w", illegal);
    EXPECT_THAT(ValuesAt(document.Xml(), L"//@*"), ElementsAre(replaced, replaced));
}

TEST(Xml, BadInputAndEmptyNodesFailCleanly)
{
    for (const wchar_t* text : {L"", L"text", L"<open>", L"<a b='1' b='2'/>"})
        EXPECT_FALSE(xml::Document::Parse(text));
    EXPECT_TRUE(xml::Document::Parse(L"<?xml version='1.0' encoding='utf-8'?><a/>"));
    EXPECT_THAT([] { xml::Node().Select(L"a"); }, ThrowsComError(E_POINTER));
    EXPECT_THAT([] { Sample().Root().Append({}); }, ThrowsComError(E_POINTER));
    EXPECT_THROW(Sample().Root().Value(), _com_error);
    EXPECT_THROW(Sample().Select(L"//["), _com_error);
}

} // namespace
