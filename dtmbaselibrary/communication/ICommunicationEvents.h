/*
 * Callbacks that bring a child its parent's answers and aborts. An answer is matched to its
 * request by the invoke id, while an abort answers no request and names the connection by its
 * reference.
 */
#pragma once

#include <string>

// What the parent DTM tells its child, on the sink's thread.
class ICommunicationEvents {
public:
    virtual ~ICommunicationEvents() = default;

    virtual void OnAbort(const std::wstring& reference) = 0;
    virtual void OnConnectResponse(const std::wstring& invokeId, const std::wstring& response) = 0;
    virtual void OnConnectResponseWithVersion(const std::wstring& invokeId, const std::wstring& version,
                                              const std::wstring& response) = 0;
    virtual void OnDisconnectResponse(const std::wstring& invokeId, const std::wstring& response) = 0;
    virtual void OnTransactionResponse(const std::wstring& invokeId, const std::wstring& response) = 0;
};
