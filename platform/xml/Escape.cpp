#include "platform/xml/Escape.h"

namespace xml {
namespace {

constexpr wchar_t ReplacementCharacter = 0xFFFD;

bool IsIllegal(wchar_t character)
{
    const bool isControl = character < L' ' && character != L'\t' && character != L'\n' && character != L'\r';
    return isControl || character > ReplacementCharacter;
}

bool IsHighSurrogate(wchar_t character)
{
    return character >= 0xD800 && character <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t character)
{
    return character >= 0xDC00 && character <= 0xDFFF;
}

const wchar_t* EntityOf(wchar_t character)
{
    switch (character) {
    case L'&': return L"&amp;";
    case L'<': return L"&lt;";
    case L'>': return L"&gt;";
    case L'\'': return L"&apos;";
    case L'"': return L"&quot;";
    // A parser would turn these into blanks inside an attribute.
    case L'\t': return L"&#9;";
    case L'\n': return L"&#10;";
    case L'\r': return L"&#13;";
    default: return nullptr;
    }
}

} // namespace

// Half of a surrogate pair stands for no character at all.
std::wstring ReplaceIllegalCharacters(std::wstring_view text)
{
    std::wstring legal(text);
    for (size_t i = 0; i < legal.size(); ++i) {
        if (IsHighSurrogate(legal[i]) && i + 1 < legal.size() && IsLowSurrogate(legal[i + 1]))
            ++i;
        else if (IsIllegal(legal[i]) || IsHighSurrogate(legal[i]) || IsLowSurrogate(legal[i]))
            legal[i] = ReplacementCharacter;
    }
    return legal;
}

std::wstring Escape(std::wstring_view text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    for (const wchar_t character : ReplaceIllegalCharacters(text)) {
        if (const wchar_t* entity = EntityOf(character))
            escaped += entity;
        else
            escaped += character;
    }
    return escaped;
}

std::wstring Attribute(const std::wstring& name, std::wstring_view value)
{
    return L" " + name + L"=\"" + Escape(value) + L"\"";
}

std::wstring Attribute(const std::wstring& name, unsigned value)
{
    return Attribute(name, std::to_wstring(value));
}

} // namespace xml
