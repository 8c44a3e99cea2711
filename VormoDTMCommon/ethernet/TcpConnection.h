#pragma once

#include "VormoDTMCommon/ethernet/Endpoint.h"
#include "dtmbaselibrary/foundation/Clock.h"
#include "dtmbaselibrary/foundation/Conversions.h"

#include <functional>
#include <winsock2.h>

// One connection to the controller, on which no wait is without a deadline.
class CTcpConnection {
public:
    struct Expectation {
        size_t maximumSize;
        std::chrono::milliseconds timeout;
        // For a reply that may be whole before it has its maximum size.
        std::function<bool(ByteSpan)> isWhole = {};
        // For a reply that doesn't tell where it ends: once this holds, it ends when the peer has been quiet for that
        // long, within the timeout.
        std::function<bool(ByteSpan)> mayEnd = {};
        std::chrono::milliseconds quiet{};
    };

    CTcpConnection(const Endpoint& peer, const IClock& clock);
    CTcpConnection(const CTcpConnection&) = delete;
    CTcpConnection& operator=(const CTcpConnection&) = delete;
    ~CTcpConnection();

    // False when the peer refused the connection, or has since hung up.
    bool IsOpen() const { return m_socket != INVALID_SOCKET; }

    // Sends the request and returns as much of the reply as came in time, however TCP has split it.
    Bytes Exchange(ByteSpan request, const Expectation& expected);

private:
    enum class Readiness { Readable, Writable };

    bool Connect(const Endpoint& peer);
    bool WaitForConnect() const;
    bool WaitUntil(Readiness readiness, std::chrono::milliseconds timeout) const;
    void Send(ByteSpan request);
    // False when the reply is whole, or nothing more has come in time.
    bool WaitForMore(ByteSpan received, const Expectation& expected, std::chrono::milliseconds deadline) const;
    // Appends what has come to the first size bytes, or closes when the peer has hung up.
    void Receive(Bytes& reply, size_t& size);
    void Close();

    const IClock& m_clock;
    bool m_winSockStarted = false;
    SOCKET m_socket = INVALID_SOCKET;
};
