#pragma once

#include "VormoDTMCommon/ethernet/Endpoint.h"
#include "dtmbaselibrary/foundation/Clock.h"
#include "dtmbaselibrary/foundation/Conversions.h"

#include <functional>
#include <optional>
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

    // False when the peer refused the connection, or it has since ended.
    bool IsOpen() const { return m_socket != INVALID_SOCKET; }

    // Sends the request and returns as much of the reply as came in time or before the peer hung up, however TCP has
    // split it. None, and closed, when the connection failed: the request didn't go out whole, or the peer reset the
    // connection or another error ended it before the reply was whole, by its size or by the expectation. What came
    // before is then no reply, however whole it looks: data that only may have ended may have been cut.
    std::optional<Bytes> Exchange(ByteSpan request, const Expectation& expected);

private:
    // What a wait for the reply found.
    enum class Arrival {
        Quiet,  // nothing in time, or nothing more to wait for
        Ready,  // bytes, or the peer's orderly close, for the receive to take
        Failed, // a reset or another error
    };

    bool Connect(const Endpoint& peer);
    bool WaitForConnect() const;
    bool WaitUntilWritable(std::chrono::milliseconds timeout) const;
    bool Send(ByteSpan request);
    // Whole: nothing more is waited for, whatever happens to the connection behind it.
    static bool IsWhole(ByteSpan received, const Expectation& expected);
    Arrival WaitForMore(ByteSpan received, const Expectation& expected, std::chrono::milliseconds deadline) const;
    Arrival WaitUntilReadable(std::chrono::milliseconds timeout) const;
    // Appends what has come to the first size bytes, or closes when the peer has hung up. False when it failed.
    bool Receive(Bytes& reply, size_t& size);
    void Close();

    const IClock& m_clock;
    bool m_winSockStarted = false;
    SOCKET m_socket = INVALID_SOCKET;
};
