#include "platform/xml/Escape.h"

#include <algorithm>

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

// Wine's parser holds no text node of ten million bytes, and a character takes at most three in UTF-8, so a longer text
// is written as several nodes, which the comments between them keep apart.
constexpr size_t PieceLength = 3'000'000;
constexpr wchar_t PieceBreak[] = L"<!---->";
// A document of more than ten million bytes fails there too, unless the parser reads its last 250 characters or so
// inside one long item. A comment of blanks after the element is one, and adds nothing to the text.
constexpr size_t TailLength = 1000;

bool IsBlank(wchar_t character)
{
    return character == L' ' || character == L'\t' || character == L'\n' || character == L'\r';
}

// The parser reads a text node of blanks alone as a single blank, and a half of a pair alone is illegal.
bool MayEndAPiece(wchar_t character)
{
    return !IsBlank(character) && !IsHighSurrogate(character);
}

// As near to the whole length as a character that may end the piece allows; further only across a run of blanks,
// which take a byte each.
size_t PieceEnd(std::wstring_view text, size_t start)
{
    if (text.size() - start <= PieceLength)
        return text.size();
    const std::wstring_view window = text.substr(start, PieceLength);
    if (const auto last = std::find_if(window.rbegin(), window.rend(), MayEndAPiece); last != window.rend())
        return start + static_cast<size_t>(window.rend() - last);
    const auto next =
        std::find_if(text.begin() + static_cast<std::ptrdiff_t>(start + PieceLength), text.end(), MayEndAPiece);
    return next == text.end() ? text.size() : static_cast<size_t>(next - text.begin()) + 1;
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

std::wstring TextElement(std::wstring_view name, std::wstring_view text)
{
    std::wstring element = L"<" + std::wstring(name) + L">";
    for (size_t start = 0, end = 0; start < text.size(); start = end) {
        end = PieceEnd(text, start);
        element += (start > 0 ? PieceBreak : L"") + Escape(text.substr(start, end - start));
    }
    element += L"</" + std::wstring(name) + L">";
    if (element.size() > PieceLength)
        element += L"<!--" + std::wstring(TailLength, L' ') + L"-->";
    return element;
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
