#pragma once

#include <span>
#include <string>

namespace com {

// One text value under HKEY_CLASSES_ROOT. An empty name is the key's default value; an empty value only makes the key.
struct RegistryEntry {
    std::wstring key;
    std::wstring name = {};
    std::wstring value = {};
};

void WriteRegistryEntries(std::span<const RegistryEntry> entries);

// Removes each entry's key with all below it. A key that is already gone is no failure.
void RemoveRegistryKeys(std::span<const RegistryEntry> entries);

} // namespace com
