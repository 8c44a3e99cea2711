#pragma once

#include "dtmbaselibrary/communication/Connection.h"
#include "dtmbaselibrary/communication/IJob.h"

#include <memory>

// Takes an aborted connection to the finishing worker, which holds its proxy of the requester.
class CJobDestroyConnection : public IJob {
public:
    explicit CJobDestroyConnection(std::shared_ptr<CConnection> connection) : m_connection(std::move(connection)) {}

    void Execute() override {}
    void Finish() override { m_connection->DetachFromThread(); }
    bool MatchesConnection(const std::wstring& /*reference*/) const override { return false; }

private:
    std::shared_ptr<CConnection> m_connection;
};
