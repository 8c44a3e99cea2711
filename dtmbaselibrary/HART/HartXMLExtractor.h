#pragma once

#include "dtmbaselibrary/documents/XMLExtractor.h"

// Reads the values of a HART communication request.
class CHartXMLExtractor : public CXMLExtractor {
public:
    CHartXMLExtractor();

    // Hexadecimal text as it stands; empty when there is none.
    std::wstring GetByteArray() const;
    std::uint8_t GetCommandNumber() const;
    std::uint8_t GetShortAddress() const;
};
