#include "dtmbaselibrary/foundation/BinaryLanguageFile.h"

#include <cstring>

namespace {

std::optional<std::uint32_t> TakeNumber(ByteSpan& bytes)
{
    std::uint32_t number = 0;
    if (bytes.size() < sizeof number)
        return std::nullopt;
    std::memcpy(&number, bytes.data(), sizeof number);
    bytes = bytes.subspan(sizeof number);
    return number;
}

std::optional<std::wstring> TakeText(ByteSpan& bytes)
{
    const std::optional<std::uint32_t> length = TakeNumber(bytes);
    if (!length || *length >= bytes.size() / sizeof(wchar_t))
        return std::nullopt;
    std::wstring text(*length, L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    bytes = bytes.subspan((text.size() + 1) * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

} // namespace

std::optional<BinaryLanguageFile> ParseBinaryLanguageFile(ByteSpan bytes)
{
    const std::optional<std::uint32_t> lcid = TakeNumber(bytes);
    if (!lcid || bytes.empty())
        return std::nullopt;
    BinaryLanguageFile file{*lcid, {}};
    while (const std::optional<std::wstring> key = TakeText(bytes)) {
        const std::optional<std::wstring> text = TakeText(bytes);
        if (!text)
            break;
        file.texts[*key] = *text;
    }
    return file;
}
