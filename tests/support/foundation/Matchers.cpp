/*
 * Helpers behind the test matchers: they bring XML texts to a comparable form, pick values out of
 * them and reduce location traces to method names. The XML helpers that need a tree go through
 * Parse, which throws on malformed text, so a broken document fails a test instead of comparing as
 * empty. RenamePrefix works on the bare text and parses nothing.
 */
#include "tests/support/foundation/Matchers.h"

#include "dtmbaselibrary/foundation/Conversions.h"

#include <regex>
#include <set>
#include <sstream>

namespace {

// Writes a node and, by recursion, its children. The set sorts the attributes, so that <a y='2'
// x='1'/> and <a x='1' y='2'/> both give <a{} x='1' y='2'></>. The closing mark keeps nesting
// visible: without it a child and a following sibling would look the same.
std::wstring Canonical(const xml::Node& node)
{
    if (!node.IsElement())
        return node.Text();
    std::set<std::wstring> attributes;
    for (const xml::Node& attribute : node.Attributes())
        attributes.insert(L" " + attribute.Name() + L"='" + attribute.Value() + L"'");

    std::wstring text = L"<" + node.Name() + L"{" + node.NamespaceUri() + L"}";
    for (const std::wstring& attribute : attributes)
        text += attribute;
    text += L">";
    for (const xml::Node& child : node.Children())
        text += Canonical(child);
    return text + L"</>";
}

xml::Document Parse(const std::wstring& text)
{
    const xml::Document document = xml::Document::Parse(text);
    if (!document)
        throw std::runtime_error("Not XML: " + CConversions::to_ansi(text));
    return document;
}

} // namespace

std::vector<std::wstring> TracedMethods(const std::wstring& trace)
{
    std::vector<std::wstring> methods;
    std::wistringstream lines(trace);
    // Cuts at the last " (", so a line "A::B (c.cpp:12)" gives "A::B". A line without one is kept
    // whole, because substr takes npos as the rest.
    for (std::wstring line; std::getline(lines, line);)
        methods.push_back(line.substr(0, line.rfind(L" (")));
    return methods;
}

void PrintTo(const CBaseException& error, std::ostream* out)
{
    *out << static_cast<int>(error.GetErrorCode()) << " "
         << CConversions::to_ansi(error.GetDescription() + L": " + error.GetDetails() + L"\n" + error.GetLocation());
}

std::wstring CanonicalXml(const std::wstring& text)
{
    return Canonical(Parse(text).Root());
}

std::vector<std::wstring> ValuesAt(const std::wstring& text, std::wstring_view query)
{
    std::vector<std::wstring> values;
    for (const xml::Node& match : Parse(text).SelectAll(query))
        values.push_back(match.Value());
    return values;
}

// The group keeps the colon or equals sign that follows, so renaming p to q turns <p:A
// xmlns:p='u'/> into <q:A xmlns:q='u'/>. The old prefix becomes part of a regular expression and
// the new one part of a replacement format, so both should be plain names. An attribute called
// like the prefix is renamed too.
std::wstring RenamePrefix(const std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    return std::regex_replace(text, std::wregex(L"\\b" + from + L"([:=])"), to + L"$1");
}
