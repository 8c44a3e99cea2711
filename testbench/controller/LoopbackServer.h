#pragma once

#include "testbench/controller/LoopbackSocket.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <list>
#include <optional>
#include <thread>

namespace testbench {

// Serves any number of connections to a port of 127.0.0.1 from one thread. A reply that must wait delays no other.
class LoopbackServer {
public:
    using Clock = std::chrono::steady_clock;

    struct Segment {
        Bytes bytes; // none closes the connection
        Clock::time_point due;
    };

    struct Reply {
        std::vector<Segment> segments;
        bool reset = false; // the close among them resets the connection, as a controller that reboots would
    };

    // Gets all that a connection has received since the last reply. It gives the reply, or none to wait for more.
    using Session = std::function<std::optional<Reply>(ByteView received)>;

    // newSession and the sessions run on the server's thread. Nothing is sent while holding is true.
    LoopbackServer(std::uint16_t port, std::function<Session()> newSession, const std::atomic<bool>& holding);

    std::uint16_t Port() const { return m_listener.Port(); }

private:
    struct Connection {
        LoopbackSocket socket;
        Session session;
        Bytes received;
        std::deque<Segment> outgoing;
        bool ended = false;
    };

    void Run(const std::stop_token& stop);
    std::vector<WSAPOLLFD> WaitForWork() const;
    static void Receive(Connection& connection);
    static void SendDue(Connection& connection);

    LoopbackSocket m_listener;
    std::function<Session()> m_newSession;
    const std::atomic<bool>& m_holding;
    std::list<Connection> m_connections;
    std::jthread m_thread;
};

} // namespace testbench
