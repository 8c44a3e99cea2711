#pragma once

#include <cstdint>
#include <string>

// The two status bytes of a HART reply.
struct HartReplyStatus {
    std::uint8_t deviceStatus = 0;
    bool isCommandResponse = true; // else the value is a communication status
    std::uint8_t value = 0;
};

// Writes the answers to HART communication requests.
class CHartXMLBuilder {
public:
    static std::wstring CreateConnectResponse(const std::wstring& tag, std::uint8_t preambleCount, bool primaryMaster,
                                              const std::wstring& reference, std::uint8_t shortAddress);
    static std::wstring CreateDisconnectResponse(const std::wstring& reference);
    static std::wstring CreateDataExchangeResponse(std::uint8_t commandNumber, const std::wstring& reference,
                                                   const HartReplyStatus& status, const std::wstring& byteArray);
};
