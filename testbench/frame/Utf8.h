#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace testbench {

// For the console and for the messages of exceptions.
inline std::string ToUtf8(std::wstring_view text)
{
    const auto convert = [&](char* buffer, size_t size) {
        return WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), buffer,
                                   static_cast<int>(size), nullptr, nullptr);
    };
    std::string result(convert(nullptr, 0), '\0');
    convert(result.data(), result.size());
    return result;
}

} // namespace testbench
