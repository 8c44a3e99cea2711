/*
 * Finds the module's own directory and reads short texts from the registry.
 */
#include "parameter_view_gui/text/Environment.h"

#include <array>

namespace gui {
namespace {

constexpr size_t RegistryTextCapacity = 255;

} // namespace

std::wstring ModuleDirectory(HMODULE module)
{
    // Without a separator, find_last_of gives npos, and npos + 1 is 0, so the result is empty.
    const std::wstring path = com::ModulePath(module);
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring ReadRegistryText(HKEY root, const std::wstring& subKey, const std::wstring& valueName)
{
    std::array<wchar_t, RegistryTextCapacity> text{};
    DWORD size = sizeof text;
    constexpr DWORD AnyText = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    // The size goes in as bytes, 510 for 255 characters. %Variables% in the text stay unexpanded.
    if (RegGetValueW(root, subKey.c_str(), valueName.c_str(), AnyText, nullptr, text.data(), &size) != ERROR_SUCCESS)
        return {};
    return text.data();
}

} // namespace gui
