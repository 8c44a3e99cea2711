#include "VormoDTMCommon/ethernet/EthernetDriverBase.h"

void EthernetDriverBase::SetTarget(const Endpoint& controller)
{
    const auto lock = Lock();
    m_controller = controller;
}

bool EthernetDriverBase::Execute()
{
    bool answered = false;
    WithConnection([&](CTcpConnection& connection) { answered = Probe(connection); });
    return answered;
}

bool EthernetDriverBase::WithConnection(const std::function<void(CTcpConnection&)>& work)
{
    const auto lock = Lock();
    if (!m_controller)
        return false;
    CTcpConnection connection(*m_controller, m_clock);
    if (!connection.IsOpen())
        return false;
    work(connection);
    return true;
}
