/*
 * Converts between text and numbers, strictly for input that must be a number as a whole and
 * leniently in LenientULong. The 32-bit and floating-point readers go through ReadWhole, which
 * wraps the C library's functions, while the 64-bit ones count digits in ReadMagnitude. Failures
 * leave as exceptions, with empty input kept apart from bad input.
 */
#include "parameter_view_gui/text/ValueConversions.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cwchar>
#include <limits>
#include <utility>

namespace gui {
namespace {

constexpr const char* InvalidFormat = "Input format is not valid";
constexpr const char* OutOfRange = "Value is out of range";
constexpr int SignificantDigits = 18;
constexpr size_t LongestNumber = 32;

// `read` is one of the wcsto... functions.
template <class Read>
auto ReadWhole(const std::wstring& text, Read read)
{
    if (text.empty())
        throw EmptyInputError();
    wchar_t* end = nullptr;
    errno = 0;
    const auto value = read(text.c_str(), &end);
    // Read at once, before another call can change errno, and reset so that no stale error stays
    // behind.
    const bool outOfRange = std::exchange(errno, 0) == ERANGE;
    // The reader stops at the first character that it can't use, so "12a" ends early and fails.
    // White space alone fails here too, not as empty input.
    if (end != text.c_str() + text.size())
        throw ConversionError(InvalidFormat);
    if (outOfRange)
        throw ConversionError(OutOfRange);
    return value;
}

// The number behind the sign, if there is one.
uint64_t ReadMagnitude(std::wstring_view text, uint64_t limit)
{
    if (text.empty())
        throw EmptyInputError();
    if (text.front() == L'+' || text.front() == L'-')
        text.remove_prefix(1);
    uint64_t value = 0;
    for (const wchar_t character : text) {
        // A character below '0' wraps to a huge unsigned number, so the one comparison with
        // Decimal refuses it as well.
        const auto digit = static_cast<unsigned>(character - L'0');
        // Tests before multiplying, so that value never overflows. With the limit
        // 9223372036854775807 and 922337203685477580 read so far, a 7 still fits, but an 8 lowers
        // the bound to 922337203685477579 and is refused.
        if (digit >= Decimal || value > (limit - digit) / Decimal)
            throw ConversionError(InvalidFormat);
        value = value * Decimal + digit;
    }
    return value;
}

void RefuseMinus(const std::wstring& text)
{
    // wcstoul skips leading white space and accepts a minus, turning "-1" into 4294967295, so the
    // sign has to be caught beforehand.
    const size_t first = text.find_first_not_of(L" \t\n\v\f\r");
    if (first != std::wstring::npos && text[first] == L'-')
        throw ConversionError(InvalidFormat);
}

} // namespace

bool TextToBool(const std::wstring& text)
{
    // Compares exactly: "True" or " 1" is a format error.
    if (text == L"1" || text == L"true")
        return true;
    if (text == L"0" || text == L"false" || text.empty())
        return false;
    throw ConversionError(InvalidFormat);
}

int32_t TextToLong(const std::wstring& text, int base)
{
    return ReadWhole(text, [base](const wchar_t* start, wchar_t** end) { return std::wcstol(start, end, base); });
}

uint32_t TextToULong(const std::wstring& text, int base)
{
    RefuseMinus(text);
    return ReadWhole(text, [base](const wchar_t* start, wchar_t** end) { return std::wcstoul(start, end, base); });
}

uint8_t TextToByte(const std::wstring& text, int base)
{
    const uint32_t value = TextToULong(text, base);
    // "255" passes and "256" is out of range.
    if (!std::in_range<uint8_t>(value))
        throw ConversionError(OutOfRange);
    return static_cast<uint8_t>(value);
}

double TextToDouble(const std::wstring& text)
{
    return ReadWhole(text, [](const wchar_t* start, wchar_t** end) { return std::wcstod(start, end); });
}

int64_t TextToInt64(const std::wstring& text)
{
    constexpr uint64_t Largest = std::numeric_limits<int64_t>::max();
    if (text.starts_with(L'-'))
        return static_cast<int64_t>(0 - ReadMagnitude(text, Largest + 1));
    return static_cast<int64_t>(ReadMagnitude(text, Largest));
}

uint64_t TextToUInt64(const std::wstring& text)
{
    RefuseMinus(text);
    return ReadMagnitude(text, std::numeric_limits<uint64_t>::max());
}

uint32_t LenientULong(const std::wstring& text)
{
    errno = 0;
    // "12 mm" gives 12, "-1" gives 4294967295, and a text without leading digits gives 0.
    const uint32_t value = std::wcstoul(text.c_str(), nullptr, Decimal);
    return std::exchange(errno, 0) == ERANGE ? std::numeric_limits<uint32_t>::max() : value;
}

std::wstring ULongToText(uint32_t value)
{
    return std::to_wstring(value);
}

std::wstring Int64ToText(int64_t value)
{
    return std::to_wstring(value);
}

std::wstring UInt64ToText(uint64_t value)
{
    return std::to_wstring(value);
}

std::wstring DoubleToText(double value)
{
    std::array<char, LongestNumber> text{};
    // At most 25 characters are written: sign, 18 digits, point and an exponent such as e-308.
    // More digits need a larger LongestNumber, since the error code isn't looked at. 18 digits
    // bring back the same double, but 0.1 becomes 0.100000000000000006.
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, SignificantDigits);
    return {text.data(), written.ptr};
}

} // namespace gui
