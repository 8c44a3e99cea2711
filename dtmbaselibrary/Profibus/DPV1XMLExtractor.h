#pragma once

#include "dtmbaselibrary/documents/XMLExtractor.h"

// Reads the values of a DPV1 request or response.
class CDPV1XMLExtractor : public CXMLExtractor {
public:
    CDPV1XMLExtractor();

    bool HasCommunicationError() const;
    // Hexadecimal text as it stands.
    std::wstring GetByteArray() const;
    std::wstring GetErrorCode() const;

    std::uint8_t GetSlot() const;
    std::uint8_t GetIndex() const;
    std::uint8_t GetBusAddress() const;
    // 0 when there is none that converts.
    std::uint8_t GetApi() const;
};
