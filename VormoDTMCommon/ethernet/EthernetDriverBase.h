#pragma once

#include "VormoDTMCommon/ethernet/TcpConnection.h"

#include <mutex>

// Talks to the PLC's controller over a fresh connection for each exchange. Any thread may call it; exchanges run one
// after another. A failure is a result, never an exception.
class EthernetDriverBase {
public:
    explicit EthernetDriverBase(IClock& clock = GetSystemClock()) : m_clock(clock) {}
    virtual ~EthernetDriverBase() = default;

    // Until then nothing is reached.
    void SetTarget(const Endpoint& controller);

    // The connection test.
    bool Execute();

protected:
    virtual bool Probe(CTcpConnection& connection) = 0;

    // False, and the work isn't run, when there is no connection.
    bool WithConnection(const std::function<void(CTcpConnection&)>& work);
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(m_mutex); }
    // Only under the lock.
    std::uint32_t NextSequence() { return ++m_sequence; }
    IClock& Clock() const { return m_clock; }

private:
    IClock& m_clock;
    std::recursive_mutex m_mutex;
    std::optional<Endpoint> m_controller;
    std::uint32_t m_sequence = 0;
};
