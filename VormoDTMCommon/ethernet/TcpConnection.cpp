#include "VormoDTMCommon/ethernet/TcpConnection.h"

#include <bit>

using namespace std::chrono_literals;

namespace {

constexpr auto ConnectTimeout = 8s;

} // namespace

CTcpConnection::CTcpConnection(const Endpoint& peer, const IClock& clock) : m_clock(clock)
{
    WSADATA information;
    m_winSockStarted = WSAStartup(WINSOCK_VERSION, &information) == 0;
    if (m_winSockStarted && !Connect(peer))
        Close();
}

CTcpConnection::~CTcpConnection()
{
    Close();
    if (m_winSockStarted)
        WSACleanup();
}

// The socket stays non-blocking, so that not even a peer that has stopped reading can hold up a send.
bool CTcpConnection::Connect(const Endpoint& peer)
{
    m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long nonBlocking = 1;
    if (!IsOpen() || ioctlsocket(m_socket, FIONBIO, &nonBlocking) != 0)
        return false;

    const sockaddr_in address{AF_INET, htons(peer.port), std::bit_cast<in_addr>(peer.address)};
    if (connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    const int error = WSAGetLastError();
    return (error == WSAEWOULDBLOCK || error == WSAEINPROGRESS || error == WSAEINVAL) && WaitForConnect();
}

bool CTcpConnection::WaitForConnect() const
{
    int error = 0;
    int size = sizeof error;
    return WaitUntilWritable(ConnectTimeout) &&
           getsockopt(m_socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0 && error == 0;
}

bool CTcpConnection::WaitUntilWritable(std::chrono::milliseconds timeout) const
{
    fd_set ready{1, {m_socket}};
    fd_set failed = ready;
    timeval limit{static_cast<long>(timeout / 1s), static_cast<long>(timeout % 1s / 1us)};
    return select(0, nullptr, &ready, &failed, &limit) > 0 && failed.fd_count == 0;
}

std::optional<Bytes> CTcpConnection::Exchange(ByteSpan request, const Expectation& expected)
{
    if (!Send(request))
        return std::nullopt;
    const auto deadline = m_clock.Now() + expected.timeout;
    Bytes reply(expected.maximumSize);
    size_t size = 0;
    while (IsOpen() && size < reply.size()) {
        const Arrival arrival = WaitForMore(ByteSpan(reply).first(size), expected, deadline);
        if (arrival == Arrival::Quiet)
            break;
        // What came before a failure is still taken: a reply that it makes whole has lost nothing.
        if (!Receive(reply, size) || arrival == Arrival::Failed) {
            Close();
            if (!IsWhole(ByteSpan(reply).first(size), expected))
                return std::nullopt;
        }
    }
    reply.resize(size);
    return reply;
}

bool CTcpConnection::IsWhole(ByteSpan received, const Expectation& expected)
{
    return received.size() == expected.maximumSize || (expected.isWhole && expected.isWhole(received));
}

CTcpConnection::Arrival CTcpConnection::WaitForMore(ByteSpan received, const Expectation& expected,
                                                    std::chrono::milliseconds deadline) const
{
    if (IsWhole(received, expected))
        return Arrival::Quiet;
    auto wait = std::max(deadline - m_clock.Now(), 0ms);
    if (expected.mayEnd && expected.mayEnd(received))
        wait = std::min(wait, expected.quiet);
    return WaitUntilReadable(wait);
}

// A reset may show only here: once the wait has reported it, the receive that follows may find a plain end of stream.
CTcpConnection::Arrival CTcpConnection::WaitUntilReadable(std::chrono::milliseconds timeout) const
{
    WSAPOLLFD polled{m_socket, POLLRDNORM, 0};
    const int ready = WSAPoll(&polled, 1, static_cast<int>(timeout.count()));
    if (ready == 0)
        return Arrival::Quiet;
    return ready < 0 || (polled.revents & (POLLERR | POLLNVAL)) != 0 ? Arrival::Failed : Arrival::Ready;
}

bool CTcpConnection::Send(ByteSpan request)
{
    const auto requestSize = static_cast<int>(request.size());
    if (IsOpen() && send(m_socket, reinterpret_cast<const char*>(request.data()), requestSize, 0) == requestSize)
        return true;
    Close();
    return false;
}

bool CTcpConnection::Receive(Bytes& reply, size_t& size)
{
    const int count = recv(m_socket, reinterpret_cast<char*>(&reply[size]), static_cast<int>(reply.size() - size), 0);
    if (count > 0)
        size += count;
    else if (count == 0)
        Close();
    return count != SOCKET_ERROR;
}

void CTcpConnection::Close()
{
    if (!IsOpen())
        return;
    shutdown(m_socket, SD_BOTH);
    closesocket(std::exchange(m_socket, INVALID_SOCKET));
}
