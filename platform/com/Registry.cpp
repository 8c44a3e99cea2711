#include "platform/com/Registry.h"

#include "platform/com/Error.h"

#include <memory>

namespace com {
namespace {

void CheckStatus(LSTATUS status)
{
    Check(HRESULT_FROM_WIN32(status));
}

void Write(const RegistryEntry& entry)
{
    HKEY key = nullptr;
    CheckStatus(
        RegCreateKeyExW(HKEY_CLASSES_ROOT, entry.key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
    const std::unique_ptr<HKEY__, decltype(&RegCloseKey)> owner(key, RegCloseKey);
    if (entry.value.empty())
        return;
    const auto* bytes = reinterpret_cast<const BYTE*>(entry.value.c_str());
    const auto size = static_cast<DWORD>((entry.value.size() + 1) * sizeof(wchar_t));
    CheckStatus(RegSetValueExW(key, entry.name.c_str(), 0, REG_SZ, bytes, size));
}

} // namespace

void WriteRegistryEntries(std::span<const RegistryEntry> entries)
{
    for (const RegistryEntry& entry : entries)
        Write(entry);
}

void RemoveRegistryKeys(std::span<const RegistryEntry> entries)
{
    for (const RegistryEntry& entry : entries) {
        if (entry.key.empty()) // would name every class of the machine
            Throw(E_INVALIDARG);
        const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, entry.key.c_str());
        if (status != ERROR_FILE_NOT_FOUND)
            CheckStatus(status);
    }
}

} // namespace com
