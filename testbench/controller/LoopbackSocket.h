#pragma once

#include "testbench/controller/Bytes.h"

#include <winsock2.h>

#include <optional>

namespace testbench {

// A TCP socket on 127.0.0.1. A failure to make one throws std::system_error.
class LoopbackSocket {
public:
    // Port 0 takes a free one.
    static LoopbackSocket Listen(std::uint16_t port);
    static LoopbackSocket Connect(std::uint16_t port);

    LoopbackSocket(LoopbackSocket&& other) noexcept;
    ~LoopbackSocket();

    std::optional<LoopbackSocket> Accept() const;
    void Send(ByteView bytes) const;
    // Waits for the next bytes; empty once the peer has hung up.
    Bytes Receive() const;
    // Makes the close skip TCP's waiting time, in which a long run's connections would use up all ports.
    void ResetOnClose() const;

    std::uint16_t Port() const;
    SOCKET Get() const { return m_socket; }

private:
    explicit LoopbackSocket(SOCKET socket);
    static LoopbackSocket Create();

    SOCKET m_socket;
};

} // namespace testbench
