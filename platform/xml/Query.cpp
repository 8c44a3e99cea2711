#include "platform/xml/Query.h"

#include <algorithm>
#include <cwctype>

namespace xml {
namespace {

bool IsDigit(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

bool StartsName(wchar_t character)
{
    return std::iswalpha(character) || character == L'_';
}

bool ContinuesName(wchar_t character)
{
    return StartsName(character) || IsDigit(character) || character == L'-' || character == L'.' || character == L':';
}

// The literal, number, name or single character at the start of the text.
std::wstring_view FirstToken(std::wstring_view text)
{
    const wchar_t first = text.front();
    if (first == L'\'' || first == L'"')
        return text.substr(0, std::min(text.find(first, 1), text.size() - 1) + 1);
    if (IsDigit(first) || StartsName(first))
        return {text.begin(), std::ranges::find_if_not(text, IsDigit(first) ? IsDigit : ContinuesName)};
    return text.substr(0, 1);
}

bool EndsOperand(wchar_t first)
{
    return IsDigit(first) || std::wstring_view(L"'\"])*.").find(first) != std::wstring_view::npos;
}

std::wstring NameTest(std::wstring_view name, const Namespaces& namespaces)
{
    std::wstring test = L"*[name()='" + std::wstring(name) + L"'";
    if (const Namespace* bound = FindNamespaceOf(name, namespaces)) {
        const std::wstring baseName(name.substr(bound->prefix.size() + 1));
        test += L" or (local-name()='" + baseName + L"' and namespace-uri()='" + bound->uri + L"')";
    }
    return test + L"]";
}

} // namespace

const Namespace* FindNamespaceOf(std::wstring_view name, const Namespaces& namespaces)
{
    const size_t colon = name.find(L':');
    if (colon == name.npos)
        return nullptr;
    const auto found = std::ranges::find(namespaces, name.substr(0, colon), &Namespace::prefix);
    return found == namespaces.end() ? nullptr : &*found;
}

std::wstring ToXPath(std::wstring_view query, const Namespaces& namespaces)
{
    std::wstring xpath;
    bool afterOperand = false; // where a name is an operator: and, or
    while (!query.empty()) {
        const std::wstring_view token = FirstToken(query);
        query.remove_prefix(token.size());

        const bool isNodeName = StartsName(token.front()) && !afterOperand && !query.starts_with(L'(');
        const bool isIndex = IsDigit(token.front()) && xpath.ends_with(L'[') && query.starts_with(L']');
        if (isNodeName)
            xpath += NameTest(token, namespaces);
        else
            xpath.append(token).append(isIndex ? L"+1" : L"");
        if (token != L" ")
            afterOperand = isNodeName || EndsOperand(token.front());
    }
    return xpath;
}

} // namespace xml
