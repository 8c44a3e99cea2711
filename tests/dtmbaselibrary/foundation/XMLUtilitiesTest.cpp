/*
 * Covers the helpers that read, edit, compare, build and walk XML trees, and the function that
 * writes a communication error as XML. The cases parse small literal documents and compare either
 * values or whole trees. Much of what they fix is the difference between something absent and
 * something empty, and which error a wrong node or path raises.
 */
#include "dtmbaselibrary/foundation/XMLUtilities.h"

#include "dtmbaselibrary/foundation/CommunicationErrorXML.h"
#include "dtmbaselibrary/foundation/XMLComparer.h"
#include "dtmbaselibrary/foundation/XMLDocumentBuilder.h"
#include "dtmbaselibrary/foundation/XMLNodeIterator.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using Xml = CXMLUtilities;
using enum Presence;

// The document is a temporary that ends here, while callers go on using the node and its Owner(),
// so a node has to keep its document alive.
xml::Node Parse(const std::wstring& text)
{
    return xml::Document::Parse(text).Root();
}

TEST(XMLUtilities, WhatIsMissingIsEmptyUnlessItIsRequired)
{
    const xml::Node root = Parse(L"<R xmlns:p='urn:p'><A p:type='t'/></R>");
    EXPECT_EQ(Xml::GetNodeValue(root, L"A/@p:type", Required), L"t");
    // The attribute is p:type in the document: this function finds it by its name without the
    // prefix, whereas the path above has to spell the prefix.
    EXPECT_EQ(Xml::GetAttributeValue(root, L"A", L"type", Required), L"t");
    EXPECT_EQ(Xml::GetNodeValue(root, L"@no", Optional), L"");
    // A missing optional value is an empty string here too, not VT_EMPTY.
    EXPECT_EQ(Xml::GetNodeValueVariant(root, L"@no", Optional).vt, VT_BSTR);
    EXPECT_EQ(Xml::GetAttributeValue(root, L"B", L"type", Optional), L"");

    EXPECT_THAT([&] { Xml::GetNodeValue(root, L"@no", Required); }, ThrowsCode(ErrorCode::InvalidXPath, L"@no"));
    EXPECT_THAT([&] { Xml::GetAttributeValue(root, L"B", L"type", Required); },
                ThrowsCode(ErrorCode::InvalidXPath, L"B"));
    // An empty path means the node itself. The node exists, so the error is about the attribute
    // and not about the path, as it is for B.
    EXPECT_THAT([&] { Xml::GetAttributeValue(root, L"", L"no", Required); },
                ThrowsCode(ErrorCode::MissingAttribute, L"no"));
    // Optional covers a missing result, not a missing start node.
    EXPECT_THAT([] { Xml::GetNodeValue({}, L"@a", Optional); }, ThrowsCode(ErrorCode::InvalidArgument));
}

TEST(XMLUtilities, EditsATree)
{
    const xml::Node root =
        Parse(L"<R xmlns='urn:r' xmlns:p='urn:p'><A p:v='1'><p:In w='2'/></A><B x='1' y='2'/><C/></R>");
    Xml::ReplaceXMLElement(root.Select(L"A"), Xml::CloneNode(root.Select(L"A"), L"Renamed"));
    Xml::SetNodeValue(root, L"Renamed/@p:v", L"3");
    Xml::SetAttributeValue(root, L"B", L"z", L"4");
    // An edit through a path that finds nothing is ignored without an error.
    Xml::SetAttributeValue(root, L"Missing", L"z", L"4");
    Xml::RemoveXMLAttribute(root.Select(L"B"), L"x");
    // Insert::Copy leaves the original in place, so B appears twice below. The copy comes after
    // the attribute edits and therefore has z but not x.
    Xml::InsertChildNodeAt(root, L"Renamed", root.Select(L"B"), Insert::Copy, Position::First);
    const xml::Node removed = root.Select(L"C");
    Xml::RemoveXMLElement(removed);

    EXPECT_THAT(root.Xml(), IsSameXml(L"<R xmlns='urn:r' xmlns:p='urn:p'><Renamed p:v='3'><B y='2' z='4'/><p:In w='2'/>"
                                      L"</Renamed><B y='2' z='4'/></R>"));
    // The element has no parent any more, so it cannot be removed again.
    EXPECT_THAT([&] { Xml::RemoveXMLElement(removed); }, ThrowsCode(ErrorCode::InvalidArgument));
    EXPECT_THAT([&] { Xml::RemoveXMLAttribute(root.Select(L"B/@y"), L"y"); }, ThrowsCode(ErrorCode::InvalidArgument));
    EXPECT_THAT([&] { Xml::InsertChildNodeAt(root, L"Missing", removed); }, ThrowsComError(E_POINTER));
}

TEST(XMLUtilities, InsertsAfterThePredecessors)
{
    // The new element goes behind the leading run of A and B elements, in whatever order they
    // stand and with prefixes ignored. In the first case C ends that run, so the A after it has no
    // effect; with no predecessor the element comes first.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"\n <B/>\n <p:A/>\n <C/>\n <A/>", L"<B/><p:A/><New/><C/><A/>"},
        {L"<A/><B/>", L"<A/><B/><New/>"},
        {L"", L"<New/>"},
    };
    for (const auto& [before, after] : cases) {
        const xml::Node root = Parse(L"<R xmlns:p='urn:p'>" + before + L"</R>");
        Xml::InsertChildInOrder(root, root.Owner().CreateElement(L"New"), {L"A", L"B"});
        EXPECT_THAT(root.Xml(), IsSameXml(L"<R xmlns:p='urn:p'>" + after + L"</R>"));
    }
}

TEST(XMLComparer, OnlyAttributesAndTheirPathsCount)
{
    // Element order, namespaces, text and elements without attributes do not count. A changed
    // value, an absent attribute in place of an empty one, another parent or a repeated element
    // does.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"<R xmlns='urn:r'><B v='' />text<Bare/><A v='1'/></R>", true},
        {L"<R><A v='2'/><B v=''/></R>", false},
        {L"<R><A v='1'/><B/></R>", false},
        {L"<R><A v='1'><B v=''/></A></R>", false},
        {L"<R><A v='1'/><A v='1'/><B v=''/></R>", false},
    };
    for (const auto& [other, equal] : cases)
        EXPECT_EQ(CXMLComparer::Compare(Parse(L"<R><A v='1'/><B v=''/></R>"), Parse(other)), equal)
            << testing::PrintToString(other);
}

TEST(XMLDocumentBuilder, BuildsWhatTheIteratorWalks)
{
    CXMLDocumentBuilder builder;
    EXPECT_THAT([&] { builder.SetAttribute(L"v", L""); }, ThrowsComError(E_POINTER));
    builder.AddPlainElement(L"R");
    for (const wchar_t* value : {L"1", L"2"}) {
        builder.AddElement(L"p:A", L"urn:p");
        builder.SetAttribute(L"v", value);
        // Goes back to R, so the second p:A becomes a sibling of the first and the path /R/p:A
        // finds both.
        builder.MoveToParent();
    }

    CXMLNodeIterator values;
    values.LoadXML(builder.GetXML(), L"/R/p:A/@v", Validation::Off);
    std::wstring seen;
    while (values.MoveNext())
        seen += values.GetValue();
    EXPECT_EQ(seen, L"12");
    // After MoveNext has returned false there is no current node to read.
    EXPECT_THAT([&] { values.GetValue(); }, ThrowsComError(E_POINTER));
}

TEST(CommunicationErrorXML, LeavesOutWhatIsEmpty)
{
    EXPECT_THAT(
        CreateCommunicationErrorXML(CommunicationError::Timeout, L"a<'&"),
        IsSameXml(L"<FDT><CommunicationError xmlns='x-schema:FDTDataTypesSchema.xml' communicationError='timeout'"
                  L" tag='a&lt;&apos;&amp;'/></FDT>"));
    // The empty tag is still written, whereas an empty error code, descriptor or root namespace is
    // left out, as the first case shows.
    EXPECT_THAT(CreateCommunicationErrorXML(CommunicationError::Busy, L"", L"80", L"why", L"urn:root"),
                IsSameXml(L"<FDT xmlns='urn:root'><CommunicationError xmlns='x-schema:FDTDataTypesSchema.xml'"
                          L" communicationError='busy' tag='' errorCode='80' descriptor='why'/></FDT>"));
}

} // namespace
