#include "testbench/controller/LoopbackServer.h"

namespace testbench {
namespace {

// Traffic ends a wait at once. These only bound how late a delayed segment and a request to stop are seen.
constexpr int WaitWhileSendingMs = 2;
constexpr int WaitWhileIdleMs = 20;

} // namespace

LoopbackServer::LoopbackServer(std::uint16_t port, std::function<Session()> newSession,
                               const std::atomic<bool>& holding)
    : m_listener(LoopbackSocket::Listen(port)), m_newSession(std::move(newSession)), m_holding(holding),
      m_thread([this](const std::stop_token& stop) { Run(stop); })
{}

void LoopbackServer::Run(const std::stop_token& stop)
{
    while (!stop.stop_requested()) {
        const std::vector<WSAPOLLFD> polled = WaitForWork();
        auto state = polled.begin();
        for (Connection& connection : m_connections) {
            if ((state++)->revents != 0)
                Receive(connection);
            if (!m_holding)
                SendDue(connection);
        }
        m_connections.remove_if([](const Connection& connection) { return connection.ended; });
        if (state->revents != 0) {
            if (auto socket = m_listener.Accept())
                m_connections.push_back({std::move(*socket), m_newSession()});
        }
    }
}

// The state of each connection in turn, and last that of the listener.
std::vector<WSAPOLLFD> LoopbackServer::WaitForWork() const
{
    std::vector<WSAPOLLFD> polled;
    bool sending = false;
    for (const Connection& connection : m_connections) {
        polled.push_back({connection.socket.Get(), POLLRDNORM, 0});
        sending = sending || !connection.outgoing.empty();
    }
    polled.push_back({m_listener.Get(), POLLRDNORM, 0});
    WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), sending ? WaitWhileSendingMs : WaitWhileIdleMs);
    return polled;
}

void LoopbackServer::Receive(Connection& connection)
{
    const Bytes bytes = connection.socket.Receive();
    if (bytes.empty()) {
        connection.socket.ResetOnClose();
        connection.ended = true;
        return;
    }
    Append(connection.received, bytes);
    if (const auto reply = connection.session(connection.received)) {
        connection.received.clear();
        // It matters only to the close, which comes after the segments before it have been sent.
        if (reply->reset)
            connection.socket.ResetOnClose();
        connection.outgoing.insert(connection.outgoing.end(), reply->segments.begin(), reply->segments.end());
    }
}

void LoopbackServer::SendDue(Connection& connection)
{
    auto& outgoing = connection.outgoing;
    for (; !connection.ended && !outgoing.empty() && outgoing.front().due <= Clock::now(); outgoing.pop_front()) {
        if (outgoing.front().bytes.empty())
            connection.ended = true;
        else
            connection.socket.Send(outgoing.front().bytes);
    }
}

} // namespace testbench
