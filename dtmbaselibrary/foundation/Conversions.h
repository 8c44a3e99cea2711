#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// Values to text and back. A text that doesn't convert throws std::invalid_argument or std::runtime_error.
class CConversions {
public:
    // In decimal; a bool gives "1" or "0".
    template <std::integral Number>
    static std::wstring to_string(Number value)
    {
        return std::to_wstring(value);
    }
    static std::wstring to_hex_string(ByteSpan bytes);

    static bool to_bool(std::wstring_view text);
    static Bytes to_byte_array(std::wstring_view hexText);
    // Base 0 goes by the text's prefix, as in C.
    static long to_long(const std::wstring& text, int base = 10);
    static unsigned long to_ulong(const std::wstring& text, int base = 10);
    static std::uint8_t to_byte(const std::wstring& text, int base = 10);

    // Between UTF-16 and the system's ANSI code page.
    static std::wstring to_wide(std::string_view text);
    static std::string to_ansi(std::wstring_view text);
};
