#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gui {

// In these two, each character of `separators` separates on its own. Split keeps empty pieces.
std::wstring TextBefore(std::wstring_view text, std::wstring_view separators);
std::vector<std::wstring> Split(std::wstring_view text, std::wstring_view separators);

// Empty unless the text has all the characters asked for.
std::wstring Mid(std::wstring_view text, size_t start, size_t count);
std::wstring ReplaceFirst(std::wstring_view text, std::wstring_view find, std::wstring_view replacement);

bool Contains(std::wstring_view text, std::wstring_view part);
bool StartsWith(std::wstring_view text, std::wstring_view prefix);
bool EndsWith(std::wstring_view text, std::wstring_view suffix);

// Leaves one separator at the joint, whether neither, one or both of the texts bring it.
std::wstring JoinWithSeparator(std::wstring_view first, std::wstring_view second, std::wstring_view separator);

} // namespace gui
