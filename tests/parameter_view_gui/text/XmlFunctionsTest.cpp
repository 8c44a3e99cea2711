/*
 * Checks reading and writing XML nodes by query, above all what happens when a query finds
 * nothing.
 */
#include "parameter_view_gui/text/XmlFunctions.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

TEST(XmlFunctions, OnlyAMissingNodeGivesTheDefault)
{
    const xml::Document document = LoadXmlDocument(L"<a empty='' padded=' 1 '><b>text</b></a>");

    // An empty attribute exists, so its empty text wins over the default.
    EXPECT_EQ(GetNodeText(document, L"//@empty", L"default"), L"");
    EXPECT_EQ(GetNodeText(document, L"//@padded"), L" 1 ");
    EXPECT_EQ(GetNodeText(document, L"//b"), L"text");
    EXPECT_EQ(GetNodeText(document, L"//@missing", L"default"), L"default");
    EXPECT_THROW(GetNodeText(LoadXmlDocument(L"<a>"), L"//a"), _com_error);
}

TEST(XmlFunctions, AnAttributeIsChangedOrAddedWhereTheQueryLeads)
{
    const xml::Node root = LoadXmlDocument(L"<a x='1'><b/></a>").Root();

    // An empty query means the given node itself.
    EXPECT_TRUE(SetAttribute(root, L"", L"x", L"2"));
    // Adds the attribute, and its markup characters must come back unchanged.
    EXPECT_TRUE(SetAttribute(root, L"./b", L"x", L"<'3'>"));
    EXPECT_FALSE(SetAttribute(root, L"./c", L"x", L"4"));
    EXPECT_EQ(GetNodeText(root, L"./@x"), L"2");
    EXPECT_EQ(GetNodeText(root, L"./b/@x"), L"<'3'>");
}

} // namespace
} // namespace gui
