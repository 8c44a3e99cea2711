#pragma once

#include <string>

// One request on its way through the job handler's two workers.
class IJob {
public:
    virtual ~IJob() = default;

    // The exchange with the device, on the execute worker.
    virtual void Execute() = 0;
    // The delivery of the answer, on the finishing worker.
    virtual void Finish() = 0;

    // True when the job is to be dropped with that connection. The empty reference stands for all connections.
    virtual bool MatchesConnection(const std::wstring& reference) const = 0;
};
