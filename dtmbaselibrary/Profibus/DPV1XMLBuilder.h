/*
 * Declares the values that address a DPV1 station and a DPV1 record, and the builder that turns
 * them into message text. A version has to be set before the connect messages are built, as it
 * decides what they contain; the static methods work without a builder object.
 */
#pragma once

#include "dtmbaselibrary/documents/SchemaVersion.h"
#include "dtmbaselibrary/foundation/Conversions.h"

// Either part is one byte, so the type itself keeps it within 0 to 255.
struct DPV1Station {
    std::uint8_t api = 0;
    std::uint8_t busAddress = 0;
};

struct DPV1Record {
    std::uint8_t slot = 0;
    std::uint8_t index = 0;
};

// Writes DPV1 requests and responses. An empty error code is "no error".
class CDPV1XMLBuilder {
public:
    // The system tag and the redundant addresses are written only from version 1.2.1 on.
    void SetVersion(const SchemaVersion& version) { m_version = version; }

    std::wstring CreateConnectRequest(DPV1Station station, const std::wstring& systemTag) const;
    static std::wstring CreateDisconnectRequest(DPV1Station station, const std::wstring& reference);
    static std::wstring CreateReadRequest(DPV1Record record, const std::wstring& reference);
    static std::wstring CreateWriteRequest(DPV1Record record, const std::wstring& reference, ByteSpan data);

    // With both defaults the response reports success and lists no redundant addresses.
    std::wstring CreateConnectResponse(DPV1Station station, const std::wstring& reference,
                                       ByteSpan redundantAddresses = {}, const std::wstring& errorCode = {}) const;
    static std::wstring CreateDisconnectResponse(DPV1Station station, const std::wstring& reference,
                                                 const std::wstring& errorCode = {});
    // The data has no default, so a caller that reports a failed read passes an empty span.
    static std::wstring CreateReadResponse(DPV1Record record, const std::wstring& reference, ByteSpan data,
                                           const std::wstring& errorCode = {});
    static std::wstring CreateWriteResponse(DPV1Record record, const std::wstring& reference,
                                            const std::wstring& errorCode = {});

private:
    // Holds for all later connect messages until SetVersion is called again.
    SchemaVersion m_version;
};
