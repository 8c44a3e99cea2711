/*
 * Compares, cuts and replaces text, and moves strings through a stream. The text functions depend
 * on their arguments alone and return new strings. ReadFromStream mirrors WriteToStream: it takes
 * the byte count, checks it against what the stream still holds, and only then allocates.
 */
#include "dtmbaselibrary/foundation/StringUtilities.h"

#include "dtmbaselibrary/foundation/StreamAccess.h"

#include <algorithm>
#include <cwctype>
#include <stdexcept>

namespace {

void CheckTransfer(HRESULT result, const char* failure)
{
    // The code appears as a signed decimal number: E_FAIL reads -2147467259.
    if (result != S_OK)
        throw std::runtime_error(failure + (" HRESULT=" + std::to_string(result)));
}

std::wstring AllocateText(size_t length)
{
    try {
        return std::wstring(length, L'\0');
    } catch (const std::exception&) {
        // Both bad_alloc and length_error end up here.
        throw std::runtime_error("CStringUtilities::ReadFromStream: Out of memory");
    }
}

} // namespace

bool CStringUtilities::Equals(std::wstring_view a, std::wstring_view b, bool ignoreCase)
{
    // Characters are compared one to one, so texts of different lengths are never equal, even
    // without case.
    return ignoreCase ? std::ranges::equal(a, b, {}, std::towlower, std::towlower) : a == b;
}

std::wstring CStringUtilities::ToLower(std::wstring text)
{
    // Works in place on the by-value copy, and by length, so embedded nulls don't end it.
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::wstring CStringUtilities::GetAfterLast(std::wstring_view text, std::wstring_view separator)
{
    const size_t at = text.rfind(separator);
    return std::wstring(at < text.size() ? text.substr(at + 1) : text);
}

std::wstring CStringUtilities::GetBeforeFirst(std::wstring_view text, std::wstring_view separator)
{
    // Without a separator find returns npos, which substr cuts down to the text's length.
    return std::wstring(text.substr(0, text.find(separator)));
}

std::wstring CStringUtilities::SubString(std::wstring_view text, size_t start, size_t count)
{
    // Subtracting avoids the overflow of start + count. In a text of 5, start 3 allows a count of
    // 2 but not 3. A count of npos gives an empty text, not the rest.
    return start <= text.size() && count <= text.size() - start ? std::wstring(text.substr(start, count)) : L"";
}

std::wstring CStringUtilities::ReplaceFirst(std::wstring text, std::wstring_view placeholder, std::wstring_view value)
{
    // An empty placeholder is found at 0, so the value is then put in front of the text.
    if (const size_t at = text.find(placeholder); at != text.npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

void CStringUtilities::WriteToStream(std::wstring_view text, IStream* stream)
{
    if (!stream)
        throw std::invalid_argument("CStringUtilities::WriteToStream: Stream is null");
    const char* failure = "CStringUtilities::WriteToStream: Failed writing to stream.";
    const auto size = static_cast<std::uint32_t>(text.size() * sizeof(wchar_t));
    CheckTransfer(WriteExactly(*stream, &size, sizeof size), failure);
    CheckTransfer(WriteExactly(*stream, text.data(), size), failure);
}

std::wstring CStringUtilities::ReadFromStream(IStream* stream)
{
    if (!stream)
        throw std::invalid_argument("CStringUtilities::ReadFromStream: Stream is null");
    const char* failure = "CStringUtilities::ReadFromStream: Failed reading from stream.";
    std::uint32_t size = 0;
    CheckTransfer(ReadExactly(*stream, &size, sizeof size), failure);
    CheckTransfer(CheckBytesLeft(*stream, size), failure);

    // The spare character takes the last byte of an odd count.
    std::wstring text = AllocateText(size / sizeof(wchar_t) + 1);
    CheckTransfer(ReadExactly(*stream, text.data(), size), failure);
    // Drops the spare character, and an odd last byte with it: 5 bytes are read into 3 characters,
    // of which 2 remain.
    text.pop_back();
    return text;
}
