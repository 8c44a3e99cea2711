#include "platform/xml/Query.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <span>
#include <utility>

namespace xml {
namespace {

constexpr std::wstring_view Blanks = L" \t\r\n";
constexpr std::wstring_view Operators[] = {L"and", L"or"};
// Those that mean the same in both query languages: none of them counts positions.
constexpr std::wstring_view Functions[] = {L"contains",      L"count", L"local-name",      L"name",
                                           L"namespace-uri", L"node",  L"normalize-space", L"not",
                                           L"starts-with",   L"text"};
// The longer before the shorter that they begin with.
constexpr std::wstring_view Symbols[] = {L"//", L"..", L"!=", L"<=", L">=", L"/", L".", L"@", L"*",
                                         L"|",  L"(",  L")",  L"[",  L"]",  L"=", L"<", L">", L","};
constexpr std::wstring_view OperandEnds[] = {L"*", L".", L"..", L")", L"]"};
// The one among them whose value is a number, which XPath would take as a position in a predicate of its own.
constexpr std::wstring_view NumberFunction = L"count";

enum class Kind { Blank, Literal, Number, Name, Symbol };

struct Token {
    Kind kind;
    std::wstring_view text;
};

bool IsAmong(std::span<const std::wstring_view> texts, std::wstring_view text)
{
    return std::ranges::find(texts, text) != texts.end();
}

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
    return StartsName(character) || IsDigit(character) || character == L'-' || character == L'.';
}

// A run of characters, and a second one when the separator and a character that may start it follow: a name with its
// prefix, or a number with its fraction.
size_t TwoPartLength(std::wstring_view text, wchar_t separator, bool (*starts)(wchar_t), bool (*continues)(wchar_t))
{
    const auto runLength = [&](std::wstring_view run) {
        return static_cast<size_t>(std::ranges::find_if_not(run, continues) - run.begin());
    };
    const size_t first = runLength(text);
    if (first + 1 < text.size() && text[first] == separator && starts(text[first + 1]))
        return first + 1 + runLength(text.substr(first + 1));
    return first;
}

// A name is its namespace and its local name, whatever prefix a document writes in front of it. An element without
// prefix is in the namespace of the document's root element, the one that its queries are written for; an attribute
// without prefix is in none. Only a prefix that the selection namespaces don't bind is taken as written.
std::wstring NameTest(std::wstring_view name, const Namespaces& namespaces, bool isAttribute)
{
    const bool prefixed = name.find(L':') != name.npos;
    const Namespace* bound = FindNamespaceOf(name, namespaces);
    if (prefixed ? !bound : isAttribute)
        return L"*[name()='" + std::wstring(name) + L"']";
    const std::wstring localName(prefixed ? name.substr(bound->prefix.size() + 1) : name);
    const std::wstring uri = prefixed ? L"'" + bound->uri + L"'" : L"namespace-uri(/*)";
    return L"*[local-name()='" + localName + L"' and namespace-uri()=" + uri + L"]";
}

std::string Narrow(std::wstring_view text)
{
    const auto size = static_cast<int>(text.size());
    std::string narrow(WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, narrow.data(), static_cast<int>(narrow.size()), nullptr, nullptr);
    return narrow;
}

// One pass over a query, token by token.
class Translation {
public:
    Translation(std::wstring_view query, const Namespaces& namespaces)
        : m_query(query), m_rest(query), m_namespaces(namespaces)
    {}

    std::wstring Run()
    {
        while (!m_rest.empty()) {
            const Token token = Next();
            m_rest.remove_prefix(token.text.size());
            Take(token);
        }
        return m_xpath;
    }

private:
    [[noreturn]] void Refuse(std::wstring_view form) const { throw UntranslatedQuery(m_query, form); }

    Token Next() const
    {
        const wchar_t first = m_rest.front();
        if (Blanks.find(first) != Blanks.npos)
            return {Kind::Blank, m_rest.substr(0, 1)};
        if (first == L'\'' || first == L'"') {
            const size_t end = m_rest.find(first, 1);
            if (end == m_rest.npos)
                Refuse(L"a literal without its closing quote");
            return {Kind::Literal, m_rest.substr(0, end + 1)};
        }
        if (IsDigit(first))
            return {Kind::Number, m_rest.substr(0, TwoPartLength(m_rest, L'.', IsDigit, IsDigit))};
        if (StartsName(first))
            return {Kind::Name, m_rest.substr(0, TwoPartLength(m_rest, L':', StartsName, ContinuesName))};
        for (const std::wstring_view symbol : Symbols) {
            if (m_rest.starts_with(symbol))
                return {Kind::Symbol, symbol};
        }
        Refuse(L"the character " + std::wstring(1, first));
    }

    // What follows, past any blanks.
    std::wstring_view Ahead() const { return m_rest.substr(std::min(m_rest.find_first_not_of(Blanks), m_rest.size())); }

    void Take(const Token& token)
    {
        if (token.kind == Kind::Blank) {
            m_xpath.append(token.text);
            return;
        }
        const bool atPredicateStart = std::exchange(m_atPredicateStart, false);
        const bool afterAt = std::exchange(m_atAttribute, false);
        switch (token.kind) {
        case Kind::Literal: return TakeOperand(token.text);
        case Kind::Number: return atPredicateStart ? TakeIndex(token.text) : TakeOperand(token.text);
        case Kind::Name: return TakeName(token.text, atPredicateStart, afterAt);
        default: return TakeSymbol(token.text, atPredicateStart);
        }
    }

    void TakeOperand(std::wstring_view operand)
    {
        if (m_afterOperand)
            Refuse(std::wstring(operand) + L" where an operator belongs");
        m_xpath.append(operand);
        m_afterOperand = true;
    }

    // It counts from 0 here and from 1 in XPath.
    void TakeIndex(std::wstring_view index)
    {
        if (index.find(L'.') != index.npos || !Ahead().starts_with(L']'))
            Refuse(L"a predicate that begins with a number but is not a whole index alone: " + std::wstring(index));
        m_xpath.append(index).append(L"+1");
        m_afterOperand = true;
    }

    void TakeName(std::wstring_view name, bool atPredicateStart, bool isAttribute)
    {
        if (m_rest.starts_with(L"::"))
            Refuse(L"the axis " + std::wstring(name) + L"::");
        if (m_rest.starts_with(L":*"))
            Refuse(L"the name test " + std::wstring(name) + L":*");
        if (Ahead().starts_with(L'(')) {
            if (!IsAmong(Functions, name))
                Refuse(L"the function " + std::wstring(name) + L"()");
            if (name == NumberFunction && atPredicateStart && IsPredicateAfterCall())
                Refuse(L"a number as the whole predicate: " + std::wstring(name) + L"()");
            TakeOperand(name);
            m_afterOperand = false;
        } else if (m_afterOperand) {
            if (!IsAmong(Operators, name))
                Refuse(L"the operator " + std::wstring(name));
            m_xpath.append(name);
            m_afterOperand = false;
        } else {
            m_xpath.append(NameTest(name, m_namespaces, isAttribute));
            m_afterOperand = true;
        }
    }

    // A predicate's opening parentheses leave it at its start.
    void TakeSymbol(std::wstring_view symbol, bool atPredicateStart)
    {
        if (symbol == L"*" && m_afterOperand)
            Refuse(L"the operator *");
        m_xpath.append(symbol);
        m_afterOperand = IsAmong(OperandEnds, symbol);
        m_atPredicateStart = symbol == L"[" || (symbol == L"(" && atPredicateStart);
        m_atAttribute = symbol == L"@";
    }

    // Whether the call that follows is all that its predicate holds, but for the parentheses that close around it.
    bool IsPredicateAfterCall() const
    {
        const std::wstring_view call = Ahead();
        int depth = 0;
        size_t end = 0;
        for (; end < call.size() && (end == 0 || depth > 0); ++end) {
            if (call[end] == L'\'' || call[end] == L'"')
                end = std::min(call.find(call[end], end + 1), call.size() - 1);
            else
                depth += call[end] == L'(' ? 1 : call[end] == L')' ? -1 : 0;
        }
        const size_t next = call.find_first_not_of(L" \t\r\n)", end);
        return next != call.npos && call[next] == L']';
    }

    std::wstring_view m_query;
    std::wstring_view m_rest;
    const Namespaces& m_namespaces;
    std::wstring m_xpath;
    bool m_afterOperand = false; // where a name is an operator
    bool m_atPredicateStart = false;
    bool m_atAttribute = false; // right after "@", where a name is an attribute's
};

} // namespace

UntranslatedQuery::UntranslatedQuery(std::wstring_view query, std::wstring_view form)
    : std::invalid_argument(
          Narrow(L"The query \"" + std::wstring(query) + L"\" is not translated: " + std::wstring(form)))
{}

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
    return Translation(query, namespaces).Run();
}

} // namespace xml
