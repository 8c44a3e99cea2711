#pragma once

#include <compare>
#include <string>

// A version of FDT or of one of its schemas.
struct SchemaVersion {
    long major = 0;
    long minor = 0;
    long release = 0;
    long build = 0;

    auto operator<=>(const SchemaVersion&) const = default;

    // Reads the compact form of the schemaVersion attribute: "1.21" is 1.2.1. A part without a digit keeps its value.
    // A text that is no version is logged and changes nothing.
    void Parse(const std::wstring& text) noexcept;
};
