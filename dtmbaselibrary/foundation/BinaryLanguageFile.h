#pragma once

#include "dtmbaselibrary/foundation/Conversions.h"

#include <map>
#include <optional>

// One language: its 32-bit LCID, then keys and texts in turn, each a 32-bit length, UTF-16 and a terminator.
struct BinaryLanguageFile {
    std::uint32_t lcid = 0;
    std::map<std::wstring, std::wstring> texts;
};

// Ends at the first record that doesn't fit. No value when there is nothing beyond the LCID.
std::optional<BinaryLanguageFile> ParseBinaryLanguageFile(ByteSpan bytes);
