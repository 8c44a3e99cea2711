#pragma once

#include <objidl.h>
#include <string>
#include <string_view>

class CStringUtilities {
public:
    static bool Equals(std::wstring_view a, std::wstring_view b, bool ignoreCase);
    static bool Contains(std::wstring_view text, std::wstring_view part) { return text.find(part) != text.npos; }
    static bool StartsWith(std::wstring_view text, std::wstring_view prefix) { return text.starts_with(prefix); }
    static bool EndsWith(std::wstring_view text, std::wstring_view suffix) { return text.ends_with(suffix); }

    static std::wstring ToLower(std::wstring text);
    // The whole text when the separator doesn't occur.
    static std::wstring GetAfterLast(std::wstring_view text, std::wstring_view separator);
    static std::wstring GetBeforeFirst(std::wstring_view text, std::wstring_view separator);
    // Empty when the text is too short.
    static std::wstring SubString(std::wstring_view text, size_t start, size_t count);
    static std::wstring ReplaceFirst(std::wstring text, std::wstring_view placeholder, std::wstring_view value);

    // A 32-bit byte count, then UTF-16 without terminator. Failures are standard exceptions.
    static void WriteToStream(std::wstring_view text, IStream* stream);
    static std::wstring ReadFromStream(IStream* stream);
};
