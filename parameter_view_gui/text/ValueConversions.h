#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The TextTo functions throw EmptyInputError or ConversionError for a text that they don't accept as a whole.
namespace gui {

struct EmptyInputError : std::invalid_argument {
    EmptyInputError() : std::invalid_argument("Input is empty") {}
};

struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int Binary = 2;
inline constexpr int Decimal = 10;

// "1", "true", "0", "false", or empty for false.
bool TextToBool(const std::wstring& text);

// These allow leading white space.
int32_t TextToLong(const std::wstring& text, int base = Decimal);
uint32_t TextToULong(const std::wstring& text, int base = Decimal);
uint8_t TextToByte(const std::wstring& text, int base = Decimal);
double TextToDouble(const std::wstring& text);

// A sign and decimal digits, nothing else. A sign alone is 0, and too large a number is a format error.
int64_t TextToInt64(const std::wstring& text);
uint64_t TextToUInt64(const std::wstring& text);

// Never fails: takes the leading digits, wraps a negative number, and saturates.
uint32_t LenientULong(const std::wstring& text);

std::wstring ULongToText(uint32_t value);
std::wstring Int64ToText(int64_t value);
std::wstring UInt64ToText(uint64_t value);
std::wstring DoubleToText(double value);

} // namespace gui
