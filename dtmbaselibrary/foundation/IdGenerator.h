#pragma once

#include <cstdint>
#include <string>

class CIdGenerator {
public:
    // Counts from 1 and never gives 0.
    static std::uint32_t GetId();
    // In lower case, without braces.
    static std::wstring CreateGuidString();
};
