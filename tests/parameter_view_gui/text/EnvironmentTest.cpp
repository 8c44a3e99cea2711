/*
 * Writes values to a scratch key of the current user and checks which of them ReadRegistryText
 * gives back.
 */
#include "parameter_view_gui/text/Environment.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

TEST(Environment, ARegistryValueThatIsNoShortTextReadsAsEmpty)
{
    // The process id keeps test runs at the same time apart.
    const std::wstring key = L"Software\\EnvironmentTest" + std::to_wstring(GetCurrentProcessId());
    const auto readBack = [&](DWORD type, const std::wstring& text) {
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"Value", type, text.c_str(),
                        (text.size() + 1) * sizeof(wchar_t));
        return ReadRegistryText(HKEY_CURRENT_USER, key, L"Value");
    };

    // The longest text that is read has 254 characters, not counting the terminator.
    EXPECT_EQ(readBack(REG_SZ, std::wstring(254, L'x')), std::wstring(254, L'x'));
    EXPECT_EQ(readBack(REG_SZ, std::wstring(255, L'x')), L"");
    EXPECT_EQ(readBack(REG_DWORD, L"x"), L"");
    RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, key, L"Value"), L"");
}

} // namespace
} // namespace gui
