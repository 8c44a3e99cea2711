/*
 * Small helpers that cut, search and join text. They take views and return new strings, so no
 * result refers to its arguments.
 */
#include "parameter_view_gui/text/Strings.h"

namespace gui {

std::wstring TextBefore(std::wstring_view text, std::wstring_view separators)
{
    return std::wstring(text.substr(0, text.find_first_of(separators)));
}

std::vector<std::wstring> Split(std::wstring_view text, std::wstring_view separators)
{
    std::vector<std::wstring> pieces;
    // Each step skips a piece and its separator. "a;b" is cut at 0 and 2, and start 4 ends the
    // loop. With "a;", start 2 equals the size and still adds an empty last piece, and an empty
    // text gives one empty piece.
    for (size_t start = 0; start <= text.size(); start += pieces.back().size() + 1)
        pieces.push_back(TextBefore(text.substr(start), separators));
    return pieces;
}

std::wstring Mid(std::wstring_view text, size_t start, size_t count)
{
    // Compares by subtraction, because start + count could wrap around for a huge count.
    if (start > text.size() || count > text.size() - start)
        return {};
    return std::wstring(text.substr(start, count));
}

std::wstring ReplaceFirst(std::wstring_view text, std::wstring_view find, std::wstring_view replacement)
{
    std::wstring result(text);
    // An empty `find` matches at 0, which puts the replacement in front.
    if (const size_t position = text.find(find); position != std::wstring_view::npos)
        result.replace(position, find.size(), replacement);
    return result;
}

bool Contains(std::wstring_view text, std::wstring_view part)
{
    return text.find(part) != std::wstring_view::npos;
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix)
{
    return text.starts_with(prefix);
}

bool EndsWith(std::wstring_view text, std::wstring_view suffix)
{
    return text.ends_with(suffix);
}

std::wstring JoinWithSeparator(std::wstring_view first, std::wstring_view second, std::wstring_view separator)
{
    // Takes off at most one separator from each side, so "a/" and "/b" give "a/b", but "a//" and
    // "b" keep "a//b". Two empty texts give the separator alone.
    if (EndsWith(first, separator))
        first.remove_suffix(separator.size());
    if (StartsWith(second, separator))
        second.remove_prefix(separator.size());
    return std::wstring(first).append(separator).append(second);
}

} // namespace gui
