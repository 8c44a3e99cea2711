#include "platform/xml/Node.h"

#include "platform/xml/Msxml.h"

#include <map>

// Wine writes an inner element without the namespace declarations that it inherits, and doesn't list them either.
// They are read from the text of its ancestors' start tags.

namespace xml {
namespace {

constexpr std::wstring_view DefaultDeclaration = L"xmlns";
constexpr std::wstring_view PrefixDeclaration = L"xmlns:";
constexpr std::wstring_view NameEnd = L" \t\r\n/>";

// From the declaration's name to its value in quotes.
using Declarations = std::map<std::wstring, std::wstring>;

// Takes the text of an element as MSXML writes it: a blank before each attribute, and values in double quotes.
Declarations DeclarationsInStartTag(std::wstring_view text)
{
    Declarations declarations;
    for (size_t blank = text.find_first_of(NameEnd); blank < text.size() && text[blank] == L' ';) {
        const size_t equals = text.find(L"=\"", blank);
        const size_t end = equals == text.npos ? equals : text.find(L'"', equals + 2);
        if (end == text.npos)
            break;
        const std::wstring_view name = text.substr(blank + 1, equals - blank - 1);
        if (name == DefaultDeclaration || name.starts_with(PrefixDeclaration))
            declarations.emplace(name, text.substr(equals + 1, end - equals));
        blank = end + 1;
    }
    return declarations;
}

} // namespace

std::wstring Node::Xml() const
{
    std::wstring text = RawXml();
    if (!IsElement())
        return text;

    Declarations inherited;
    for (Node ancestor = Parent(); ancestor && ancestor.IsElement(); ancestor = ancestor.Parent()) {
        com::Ptr<IXMLDOMNode> startTag;
        com::Check(ancestor.Dom().cloneNode(VARIANT_FALSE, startTag.GetAddressOf()));
        inherited.merge(DeclarationsInStartTag(Wrap(startTag).RawXml()));
    }

    const auto isUsed = [&](const std::wstring& name) {
        if (name == DefaultDeclaration)
            return !SelectXPath(L"descendant-or-self::*[not(contains(name(),':'))][1]").empty();
        return text.find(name.substr(PrefixDeclaration.size()) + L':') != text.npos;
    };
    const Declarations own = DeclarationsInStartTag(text);
    std::wstring missing;
    for (const auto& [name, value] : inherited) {
        if (!own.contains(name) && isUsed(name))
            missing.append(L" ").append(name).append(L"=").append(value);
    }
    return text.insert(text.find_first_of(NameEnd), missing);
}

} // namespace xml
