#pragma once

#include "dtmbaselibrary/communication/ConnectionList.h"
#include "dtmbaselibrary/communication/IJob.h"
#include "dtmbaselibrary/contracts/IDTMStatus.h"

// What a job may ask of the handler that made it.
class IJobEnvironment {
public:
    virtual ~IJobEnvironment() = default;

    virtual CConnectionList& GetConnectionList() = 0;
    virtual IDTMStatus& GetDTMStatus() = 0;
    virtual void QueueFinish(std::shared_ptr<IJob> job) = 0;
    virtual std::wstring GetTag() const = 0;
    // Aborts the connection and tells its requester.
    virtual void OnConnectionClosed(const std::wstring& reference) = 0;
};
