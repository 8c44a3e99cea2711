/*
 * Pins down the XML layer on top of MSXML: how queries are translated to XPath, how names are
 * matched, and how nodes are changed, moved and written. Most query tests run against Sample(),
 * which parses a small document anew with every call, so that a change in one test can't reach
 * another. Queries keep the older rules, in which indices count from 0 and names without a prefix
 * find elements in a default namespace, and a form without a translation is refused with an
 * exception.
 */
#include "platform/xml/Document.h"

#include "platform/xml/Escape.h"
#include "platform/xml/Query.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Markup characters, an entity that must not be unescaped twice, both quotes, a tab and a line
// break that parsers would normalize if written raw, and characters beyond ASCII, the last of them
// a surrogate pair.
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
    // fdt is bound to the namespace that the document calls t, and other to one that it doesn't
    // contain. The prefix t is left unbound, so queries with it go by the name as written.
    document.SetSelectionNamespaces({{L"fdt", L"urn:types"}, {L"other", L"urn:other"}});
    return document;
}

TEST(Xml, QueriesFollowTheRulesOfMsxml3)
{
    // Index 1 is the second match, so //t:Bus[1] gives id 3. //Bus finds nothing, since a name
    // without a prefix means the root's namespace, and the Bus elements are in urn:types. An
    // attribute without a prefix has no namespace: //@tag gives plain but not first.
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
    // The quotes must stay part of the value. Pasted into a predicate, this text would make a
    // condition that is true for every Device.
    EXPECT_FALSE(Sample().SelectWhere(L"//Device", L"id", L"' or ''='"));
}

// The same names under other prefixes, and the same prefix bound to another namespace.
TEST(Xml, ANameIsItsNamespaceAndItsLocalNameNeverItsPrefix)
{
    const xml::Document document = xml::Document::Parse(LR"(
        <m:FDT xmlns:m='urn:main' xmlns:t='urn:types'>
          <m:Device id='1' t:tag='own prefix'/>
          <Device xmlns='urn:main' xmlns:fdt='urn:vendor' id='2' fdt:tag='vendor'/>
          <Device xmlns='urn:vendor' id='3'><Device id='6'/></Device>
          <v:Device xmlns:v='urn:vendor' id='4'/>
          <fdt:Device xmlns:fdt='urn:main' id='5' tag='plain'/>
        </m:FDT>)");
    document.SetSelectionNamespaces({{L"fdt", L"urn:types"}});
    // Devices 1, 2 and 5 are in urn:main, under the prefix m, a default namespace and fdt. Devices
    // 3, 4 and 6 are in urn:vendor and must not be found, although three of the six carry no
    // prefix at all.
    const std::pair<const wchar_t*, std::vector<std::wstring>> cases[] = {
        {L"/FDT/Device/@id", {L"1", L"2", L"5"}}, {L"//Device/@id", {L"1", L"2", L"5"}},
        {L"//@fdt:tag", {L"own prefix"}},         {L"//Device[@fdt:tag]/@id", {L"1"}},
        {L"//Device[@tag]/@id", {L"5"}},
    };
    for (const auto& [query, expected] : cases) {
        std::vector<std::wstring> found;
        for (const xml::Node& match : document.SelectAll(query))
            found.push_back(match.Value());
        EXPECT_THAT(found, ElementsAreArray(expected)) << testing::PrintToString(query);
    }
    const std::vector<xml::Node> devices = document.Root().ChildElements();
    // Attribute follows the same rule as the queries. The first device writes t:tag, which is in
    // urn:types and so is found as fdt:tag; the second writes fdt:tag itself, but there the prefix
    // means urn:vendor.
    EXPECT_EQ(devices[0].Attribute(L"fdt:tag"), L"own prefix");
    EXPECT_EQ(devices[1].Attribute(L"fdt:tag"), std::nullopt);
}

TEST(Xml, TranslatesNamesAndIndicesAndPassesOnTheRest)
{
    // An element without a prefix is compared with the root's namespace, which is looked up when
    // the query runs. A bound prefix becomes its URI, while an unbound one and an attribute
    // without a prefix are compared by name(). A whole index gets 1 added and keeps its blanks, so
    // [ 12 ] becomes [ 12+1 ], but numbers in comparisons stay as they are. Function names and
    // literals pass unchanged.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Device", L"*[local-name()='Device' and namespace-uri()=namespace-uri(/*)]"},
        {L"fdt:Bus", L"*[local-name()='Bus' and namespace-uri()='urn:types']"},
        {L"other:Bus", L"*[name()='other:Bus']"},
        {L"./@tag", L"./@*[name()='tag']"},
        {L"@fdt:tag", L"@*[local-name()='tag' and namespace-uri()='urn:types']"},
        {L"//a[0]", L"//*[local-name()='a' and namespace-uri()=namespace-uri(/*)][0+1]"},
        {L"a[ 12 ]", L"*[local-name()='a' and namespace-uri()=namespace-uri(/*)][ 12+1 ]"},
        {L"(//@a|b)/..", L"(//@*[name()='a']|*[local-name()='b' and namespace-uri()=namespace-uri(/*)])/.."},
        {L"@*[. = 'x' and @b!=2 or @c<=3]", L"@*[. = 'x' and @*[name()='b']!=2 or @*[name()='c']<=3]"},
        {L"@a[not (@b) or starts-with(name(),'p:')]",
         L"@*[name()='a'][not (@*[name()='b']) or starts-with(name(),'p:')]"},
        {L"node()[count(*) > 0 or text()]", L"node()[count(*) > 0 or text()]"},
        {L"@a[(count(@b)) = (1)]", L"@*[name()='a'][(count(@*[name()='b'])) = (1)]"},
        {L"@a[@x=\"it's\"]", L"@*[name()='a'][@*[name()='x']=\"it's\"]"},
    };
    for (const auto& [query, xpath] : cases)
        EXPECT_EQ(xml::ToXPath(query, {{L"fdt", L"urn:types"}}), xpath);
    // Shows the shifted index at work: 1 becomes 1+1 = 2, and XPath's second Device has id 5.
    EXPECT_EQ(Sample().Select(L"//Device[ 1 ]/@id").Value(), L"5");
}

TEST(Xml, RefusesToGuessAFormThatItDoesNotTranslate)
{
    // In XPath a predicate that is a number as a whole selects by position, so it would need the
    // shift too. Just a plain whole index gets it; sums, fractions, numbers in parentheses and
    // count() alone are refused instead of picking the wrong node. The literal ')]' checks that
    // brackets inside quotes don't end the predicate.
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"child::Device", "the axis child::"},
        {L"//Entry/ancestor::*", "the axis ancestor::"},
        {L"//fdt:*", "the name test fdt:*"},
        {L"//Device[position()=1]", "the function position()"},
        {L"//Device[last()]", "the function last()"},
        {L"//Device[$index]", "the character $"},
        {L"//Device[1+1]", "a predicate that begins with a number but is not a whole index alone: 1"},
        {L"//Device[0.5]", "is not a whole index alone: 0.5"},
        {L"//Device[0=@id]", "is not a whole index alone: 0"},
        {L"//Device[(0)]", "is not a whole index alone: 0"},
        {L"//Device[ ( (1) ) ]", "is not a whole index alone: 1"},
        {L"//Device[count(t:Bus)]", "a number as the whole predicate: count()"},
        {L"//Device[ (count(t:Bus[@id=')]'])) ]", "a number as the whole predicate: count()"},
        {L"//Device[@id - 1]", "the character -"},
        {L"//Device[@id * 2]", "the operator *"},
        {L"//Device[@id div 2]", "the operator div"},
        {L"//Device[@id='1]", "a literal without its closing quote"},
        {L"//Device 'a'", "'a' where an operator belongs"},
        {L"//a:b:c", "the character :"},
    };
    for (const auto& [query, form] : cases) {
        SCOPED_TRACE(testing::PrintToString(query));
        // Copies the wide query character by character into a narrow string, which works because
        // the queries are plain ASCII. The message must begin with the query and name the refused
        // form after it.
        const std::string message =
            "The query \"" + std::string(query, query + std::wcslen(query)) + "\" is not translated: ";
        EXPECT_THAT([&] { Sample().SelectAll(query); }, testing::ThrowsMessage<xml::UntranslatedQuery>(testing::AllOf(
                                                            testing::StartsWith(message), testing::HasSubstr(form))));
    }
}

// Those that our code issues, and the forms that its documents name, with sample values where text is added.
TEST(Xml, TranslatesEveryQueryThatTheSystemIssues)
{
    const wchar_t* const queries[] = {
        L"(.//fdt:DeviceTypeVariants|.//fdt:DeviceTypeVariant)",
        L"(//Functions|//StandardFunctions)",
        L"(//fdt:LowerRange/fdt:StringData|//fdt:LowerRange/fdt:TimeData|"
        L"//fdt:UpperRange/fdt:StringData|//fdt:UpperRange/fdt:TimeData)",
        L"(//fdt:LowerRawValue|//fdt:UpperRawValue)",
        L"(SlaveAddress|MasterSlaveBus|UserDefinedBus)",
        L"../@editFormat",
        L"../@key",
        L"../@valueType",
        L"./*/@label",
        L".//BitEnumerator",
        L".//Choice",
        L".//ChoiceCollection",
        L".//Location/@column",
        L".//fdt:BusCategories/fdt:BusCategory/fdt:PhysicalLayer",
        L".//fdt:BusCategory/@busCategory",
        L".//fdt:BusCategory[fdt:CommunicationTypeEntry/@communicationType='required']",
        L".//fdt:BusCategory[not(fdt:CommunicationTypeEntry)]",
        L".//fdt:ClassificationIds",
        L".//fdt:Current",
        L".//fdt:DataSetFormats/fdt:Current",
        L".//fdt:DeviceIcon[not(@deviceGraphicState)]",
        L".//fdt:DtmDocument[@documentClassification='manual']",
        L".//fdt:DtmDocument[@documentLanguageId]",
        L"./@fdt:name",
        L"./@autoSizeLables",
        L"./Entry",
        L"./GenericView",
        L"./OverwriteSize/@controlHeight",
        L"./Status/@enabled",
        L"./Validator",
        L"./appId:ApplicationId",
        L"./fdt:CommunicationTypeEntry",
        L"./fdt:VersionInformation",
        L"/FDT/*/@fdt:id",
        L"/FDT/*/@protectedByChannelAssignment",
        L"/FDT/DeviceList/Device|/devList:FDT/devList:DeviceList/devList:Device",
        L"/FDT/DtmDevice/ExportedVariables",
        L"//*[@functionId='12']",
        L"//@*",
        L"//@fdt:busCategory",
        L"//@fftypes:communicationReference",
        L"//@func:functionId",
        L"//@major",
        L"//ApplicationArea/@enableIconTooltip",
        L"//BusInformation/MasterSlaveBus/@fdt:readAccess",
        L"//BusInformation/SlaveAddress",
        L"//Configuration/@logLevel",
        L"//ControlData",
        L"//ControlData[@tag='deviceTag']",
        L"//CurrentState/@fdt:dtmStateMachine",
        L"//DtmDevice/@fdt:tag",
        L"//DtmDevice/BusInformation",
        L"//DtmDevice/fdt:ChannelReferences",
        L"//DtmDeviceTypes/fdt:DtmDeviceType",
        L"//DtmDeviceTypes/fdt:DtmDeviceType[0]",
        L"//DtmInfo/fdt:VersionInformation",
        L"//DtmSystemTag/@systemTag",
        L"//FDT/@fdt:modifiedInDevice",
        L"//FDT/DtmDevice/@fdt:tag",
        L"//FDT/fdt:DtmDeviceType",
        L"//FDTVersion/@release",
        L"//Function/appId:FDTApplicationIds/appId:ApplicationId",
        L"//InternalTopology",
        L"//NavigationArea/Entry",
        L"//dtmInfo:FDTVersion",
        L"//fdt:ChannelReference/@idref",
        L"//fdt:ChannelReference[@idref='1']",
        L"//fdt:DtmDeviceType/fdt:BusCategories/fdt:BusCategory",
        L"//fdt:DtmDeviceType/fdt:VersionInformation/@name",
        L"//languages/language[@code]",
        L"//languages/language[@lcid='1033']/@code",
        L"//locale[@code='en']",
        L"//redundantAddresses",
        L"//*[local-name()='DtmDeviceType']",
        L"@deviceTypeInformationPath",
        L"Status/@checked",
        L"appId:ApplicationId",
        L"fdt:VersionInformation/@name",
    };
    // Many of these find nothing in Sample(), and that is fine: they have to be translated and
    // accepted by MSXML. Prefixes such as appId and devList aren't bound here and don't have to
    // be, because they are compared as part of the name.
    for (const wchar_t* query : queries)
        EXPECT_NO_THROW(Sample().SelectAll(query)) << testing::PrintToString(query);
}

TEST(Xml, AnAttributeIsSetOnceAndCanBeRemovedWhileItIsHeld)
{
    // In turn an attribute that exists, a new one without a namespace, an existing one by its own
    // prefix and by the bound one, a new one under a declared prefix, and one whose prefix the
    // document doesn't declare.
    for (const std::wstring name : {L"id", L"tag", L"t:tag", L"fdt:tag", L"t:added", L"other:added"}) {
        SCOPED_TRACE(testing::PrintToString(name));
        const xml::Document document = Sample();
        const xml::Node device = document.Select(L"//Device");
        device.SetAttribute(name, L"once");
        device.SetAttribute(name, Awkward);
        EXPECT_EQ(device.Attribute(name), Awkward);

        // Had the second SetAttribute added an attribute instead of changing the first, the text
        // would hold a duplicate and could not be parsed.
        const xml::Document reloaded = xml::Document::Parse(document.Xml());
        // The binding belongs to the document object and isn't part of its text, so it has to be
        // made again.
        reloaded.SetSelectionNamespaces({{L"fdt", L"urn:types"}});
        EXPECT_EQ(reloaded.Select(L"//Device/@" + name).Value(), Awkward);

        // A node that is held keeps its value after the attribute has left the element.
        const xml::Node held = device.Select(L"@" + name);
        const size_t count = device.Attributes().size();
        device.RemoveAttribute(name);
        // Removing what is already gone does nothing, so the count falls by 1 and not by 2.
        device.RemoveAttribute(name);
        EXPECT_EQ(device.Attribute(name), std::nullopt);
        EXPECT_EQ(device.Attributes().size(), count - 1);
        EXPECT_EQ(held.Value(), Awkward);
    }
}

TEST(Xml, NeitherDeclarationsNorLayoutCountAsContent)
{
    const xml::Document document = Sample();
    // The root carries three namespace declarations and no other attribute.
    EXPECT_THAT(document.Root().Attributes(), IsEmpty());
    // The two devices; the line breaks and blanks between them aren't children.
    EXPECT_EQ(document.Root().Children().size(), 2U);
    EXPECT_EQ(document.Select(L"//Device[1]").Children().size(), 1U);
    EXPECT_TRUE(document.DeclaresNamespace(L"urn:unused"));
    // Declared on the inner Entry alone, so the search must go below the root. In contrast,
    // urn:other is known just from the selection namespaces, which are no declarations.
    EXPECT_TRUE(document.DeclaresNamespace(L"urn:deep"));
    EXPECT_FALSE(document.DeclaresNamespace(L"urn:other"));
}

TEST(Xml, AnInnerElementStandsAlone)
{
    // The second Bus inherits both declarations from the root and has to bring them along: t for
    // itself and the default one for its Entry.
    EXPECT_THAT(Sample().Select(L"//t:Bus[1]").Xml(),
                IsSameXml(L"<t:Bus xmlns:t='urn:types' xmlns='urn:main' id='3'><Entry id='4'/></t:Bus>"));
    // The first Bus has no children, so its text needs neither the default namespace nor the
    // unused one.
    const std::wstring leaf = Sample().Select(L"//t:Bus").Xml();
    EXPECT_THAT(leaf, testing::Not(HasText(L"urn:main")));
    EXPECT_THAT(leaf, testing::Not(HasText(L"urn:unused")));
}

TEST(Xml, AnElementFromAnotherDocumentOutlivesThatDocument)
{
    const xml::Document target = xml::Document::Parse(L"<Root><Old/><Last/></Root>");
    // Sample() is a temporary that ends with the statement, so the target must keep the inserted
    // element alive by itself. InsertBefore returns the element in its new place, where its id 2
    // becomes 9.
    target.Root().InsertBefore(Sample().Select(L"//t:Bus"), target.Select(L"//Old")).SetAttribute(L"id", L"9");
    // Replace takes the old child first and the new one second, and Entry ends up where Old was,
    // between Bus and Last.
    target.Root().Replace(target.Select(L"//Old"), Sample().Select(L"//Entry"));
    EXPECT_THAT(target.Xml(), IsSameXml(L"<Root><t:Bus xmlns:t='urn:types' id='9' kind='or'/>"
                                        L"<Entry xmlns='urn:main' id='4'/><Last/></Root>"));
}

TEST(Xml, WhatIsWrittenCanAlwaysBeReadAgain)
{
    // A high half of a surrogate pair without its low one, a low half alone, and a whole pair, which stays.
    const std::wstring illegal(L"\xD800z\0b\x1\xFFFF\xDC00\xD800\xDC00", 9);
    // The length 9 is given above because the text contains a null character, at which a plain
    // literal would end. Five characters are replaced by U+FFFD: the two lone halves, the null,
    // U+0001 and U+FFFF. The letters and the whole pair stay.
    const std::wstring replaced = L"\uFFFDz\uFFFDb\uFFFD\uFFFD\uFFFD\U00010000";
    // One value stands in single and the other in double quotes, so Escape has to deal with both
    // kinds.
    EXPECT_THAT(ValuesAt(L"<a v='" + xml::Escape(Awkward) + L"' w=\"" + xml::Escape(illegal) + L"\"/>", L"//@*"),
                ElementsAre(Awkward, replaced));

    // The same text through the setters, which must replace the illegal characters as Escape does,
    // or the document would write what no parser reads.
    const xml::Document document = xml::Document::Parse(L"<a v=''/>");
    document.Select(L"//@v").SetValue(illegal);
    document.Root().SetAttribute(L"w", illegal);
    EXPECT_THAT(ValuesAt(document.Xml(), L"//@*"), ElementsAre(replaced, replaced));
}

TEST(Xml, AnElementAroundATextGivesItBackHoweverLong)
{
    // The short text tests the characters, among them a carriage return that a parser would drop
    // before a line feed if it were written raw. The long one, of 12 million characters, tests the
    // size.
    for (const std::wstring& text : {std::wstring(Awkward), std::wstring(12'000'000, L'a')}) {
        const xml::Document document = xml::Document::Parse(xml::TextElement(L"e", text));
        ASSERT_TRUE(document);
        // The sizes are compared first, and the texts with EXPECT_TRUE, because EXPECT_EQ would
        // print millions of characters when it fails.
        EXPECT_EQ(document.Root().Text().size(), text.size());
        EXPECT_TRUE(document.Root().Text() == text);
    }
}

TEST(Xml, BadInputAndEmptyNodesFailCleanly)
{
    // Text that can't be parsed gives an empty document and no exception: nothing at all, no
    // element, an unclosed element and a duplicate attribute.
    for (const wchar_t* text : {L"", L"text", L"<open>", L"<a b='1' b='2'/>"})
        EXPECT_FALSE(xml::Document::Parse(text));
    // The text is wide while its declaration says utf-8, which must not stop the parser.
    EXPECT_TRUE(xml::Document::Parse(L"<?xml version='1.0' encoding='utf-8'?><a/>"));
    // Unlike parsing, work on an empty node throws, and so does passing one as an argument.
    EXPECT_THAT([] { xml::Node().Select(L"a"); }, ThrowsComError(E_POINTER));
    EXPECT_THAT([] { Sample().Root().Append({}); }, ThrowsComError(E_POINTER));
    // The root is an element, and in the DOM an element has no value of its own; its content is
    // read through Text().
    EXPECT_THROW(Sample().Root().Value(), _com_error);
    EXPECT_THROW(Sample().Select(L"//["), _com_error);
}

} // namespace
