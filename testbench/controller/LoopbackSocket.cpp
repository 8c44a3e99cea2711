#include "testbench/controller/LoopbackSocket.h"

#include <mutex>
#include <system_error>
#include <utility>

namespace testbench {
namespace {

void Check(bool succeeded, const char* call)
{
    if (!succeeded)
        throw std::system_error(WSAGetLastError(), std::system_category(), call);
}

// WinSock stays started for the rest of the process, with a wide margin. The drivers start and clean it up for each
// exchange; under Wine its count of users drifts when threads do so at once, and at zero every socket is closed.
void StartWinSock()
{
    constexpr int Margin = 10000;
    WSADATA data;
    for (int count = 0; count < Margin; ++count)
        Check(WSAStartup(MAKEWORD(2, 2), &data) == 0, "WSAStartup");
}

sockaddr_in LoopbackAddress(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

void SetOption(SOCKET socket, int level, int option, const auto& value)
{
    setsockopt(socket, level, option, reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

LoopbackSocket::LoopbackSocket(SOCKET socket) : m_socket(socket) {}

LoopbackSocket::LoopbackSocket(LoopbackSocket&& other) noexcept
    : m_socket(std::exchange(other.m_socket, INVALID_SOCKET))
{}

LoopbackSocket::~LoopbackSocket()
{
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
}

LoopbackSocket LoopbackSocket::Create()
{
    static std::once_flag started;
    std::call_once(started, StartWinSock);
    LoopbackSocket created(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    Check(created.m_socket != INVALID_SOCKET, "socket");
    return created;
}

LoopbackSocket LoopbackSocket::Listen(std::uint16_t port)
{
    LoopbackSocket listener = Create();
    const sockaddr_in address = LoopbackAddress(port);
    // The port can be taken again at once, although connections that the server closed still linger on it.
    SetOption(listener.m_socket, SOL_SOCKET, SO_REUSEADDR, TRUE);
    Check(bind(listener.m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0, "bind");
    Check(listen(listener.m_socket, SOMAXCONN) == 0, "listen");
    return listener;
}

LoopbackSocket LoopbackSocket::Connect(std::uint16_t port)
{
    LoopbackSocket client = Create();
    const sockaddr_in address = LoopbackAddress(port);
    Check(connect(client.m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0, "connect");
    return client;
}

std::optional<LoopbackSocket> LoopbackSocket::Accept() const
{
    const SOCKET accepted = accept(m_socket, nullptr, nullptr);
    if (accepted == INVALID_SOCKET)
        return std::nullopt;
    SetOption(accepted, IPPROTO_TCP, TCP_NODELAY, TRUE);
    return LoopbackSocket(accepted);
}

void LoopbackSocket::Send(ByteView bytes) const
{
    send(m_socket, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
}

Bytes LoopbackSocket::Receive() const
{
    constexpr int MostBytes = 512;
    Bytes bytes(MostBytes);
    const int count = recv(m_socket, reinterpret_cast<char*>(bytes.data()), MostBytes, 0);
    bytes.resize(count > 0 ? count : 0);
    return bytes;
}

void LoopbackSocket::ResetOnClose() const
{
    SetOption(m_socket, SOL_SOCKET, SO_LINGER, linger{.l_onoff = TRUE, .l_linger = 0});
}

std::uint16_t LoopbackSocket::Port() const
{
    sockaddr_in address{};
    int size = sizeof address;
    Check(getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0, "getsockname");
    return ntohs(address.sin_port);
}

} // namespace testbench
