#include "dtmbaselibrary/foundation/Conversions.h"

#include <windows.h>

#include <cerrno>
#include <stdexcept>

namespace {

constexpr std::wstring_view HexDigits = L"0123456789ABCDEF";
constexpr unsigned HexBase = 16;
constexpr char BadFormat[] = "Input format is not valid";
constexpr char OutOfRange[] = "Value is out of range";

template <class Number>
Number Parse(Number (*convert)(const wchar_t*, wchar_t**, int), const std::wstring& text, int base)
{
    if (text.empty())
        throw std::invalid_argument("Input is empty");
    wchar_t* end = nullptr;
    errno = 0;
    const Number value = convert(text.c_str(), &end, base);
    if (end != text.c_str() + text.size())
        throw std::runtime_error(BadFormat);
    if (errno == ERANGE)
        throw std::runtime_error(OutOfRange);
    return value;
}

size_t HexDigitValue(wchar_t digit)
{
    const size_t value =
        HexDigits.find(digit >= L'a' && digit <= L'f' ? static_cast<wchar_t>(digit - L'a' + L'A') : digit);
    if (value == HexDigits.npos)
        throw std::runtime_error(BadFormat);
    return value;
}

} // namespace

std::wstring CConversions::to_hex_string(ByteSpan bytes)
{
    std::wstring text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes)
        text.append({HexDigits[byte / HexBase], HexDigits[byte % HexBase]});
    return text;
}

bool CConversions::to_bool(std::wstring_view text)
{
    if (text == L"1" || text == L"true")
        return true;
    if (text.empty() || text == L"0" || text == L"false")
        return false;
    throw std::runtime_error(BadFormat);
}

Bytes CConversions::to_byte_array(std::wstring_view hexText)
{
    if (hexText.size() % 2 != 0)
        throw std::invalid_argument("Invalid argument at CConversions::to_byte_array");
    Bytes bytes;
    for (size_t at = 0; at < hexText.size(); at += 2)
        bytes.push_back(
            static_cast<std::uint8_t>(HexDigitValue(hexText[at]) * HexBase + HexDigitValue(hexText[at + 1])));
    return bytes;
}

long CConversions::to_long(const std::wstring& text, int base)
{
    return Parse(std::wcstol, text, base);
}

unsigned long CConversions::to_ulong(const std::wstring& text, int base)
{
    // The C library would wrap a negative number around, also one that follows blanks.
    if (text.find(L'-') != text.npos)
        throw std::runtime_error(BadFormat);
    return Parse(std::wcstoul, text, base);
}

std::uint8_t CConversions::to_byte(const std::wstring& text, int base)
{
    const unsigned long value = to_ulong(text, base);
    if (value > UINT8_MAX)
        throw std::runtime_error(OutOfRange);
    return static_cast<std::uint8_t>(value);
}

std::wstring CConversions::to_wide(std::string_view text)
{
    const auto size = static_cast<int>(text.size());
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), size));
    return wide;
}

std::string CConversions::to_ansi(std::wstring_view text)
{
    const auto size = static_cast<int>(text.size());
    std::string ansi(WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, ansi.data(), static_cast<int>(ansi.size()), nullptr, nullptr);
    return ansi;
}
