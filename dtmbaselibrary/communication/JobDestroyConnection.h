#pragma once

#include "dtmbaselibrary/communication/Connection.h"
#include "dtmbaselibrary/communication/IJob.h"

#include <memory>
#include <optional>

// Takes an aborted connection to the finishing worker, which holds its proxy of the requester. Queued there behind the
// answers that are waiting or being delivered, it tells the requester of the abort only after them, if asked to.
//
// It needs nothing of the handler, which may be destroyed from that worker before the job runs.
class CJobDestroyConnection : public IJob {
public:
    explicit CJobDestroyConnection(std::shared_ptr<CConnection> connection) : m_connection(std::move(connection)) {}
    // The tag is the DTM's, for the record of a notice that fails.
    CJobDestroyConnection(std::shared_ptr<CConnection> connection, std::wstring tag)
        : m_connection(std::move(connection)), m_tag(std::move(tag))
    {}

    void Execute() override {}
    void Finish() override;
    bool MatchesConnection(const std::wstring& /*reference*/) const override { return false; }

    // Sends the notice, if asked for, on the calling thread. Once at most.
    void TellRequester();

private:
    std::shared_ptr<CConnection> m_connection;
    std::optional<std::wstring> m_tag;
};
