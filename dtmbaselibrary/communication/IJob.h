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

    // A connect or a scan needs the way to the bus while it runs, before any connection holds it.
    virtual bool HoldsTheWayToTheBus() const { return false; }
    // Answers a request that will not be carried out, on the execute worker, if it is to have an answer of its own.
    virtual void Refuse() {}
    // After Finish: a connection that was opened, but whose requester never heard of it. Given once.
    virtual std::wstring TakeUnknownConnection() { return {}; }
};
