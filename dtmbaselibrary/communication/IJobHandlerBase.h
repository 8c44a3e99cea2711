#pragma once

#include "platform/idl/Fdt.h"

#include <string>

// The base of a device's own record of one channel. The framework hands it back with every request, unread.
struct ChannelContext {};

enum class NotifyRequesters { No, Yes };

// What a channel, or the DTM's client of its parent, asks of the DTM's job handler, from any thread. A request that is
// accepted, as true says, is answered later unless its connection ends first.
class IJobHandlerBase {
public:
    virtual ~IJobHandlerBase() = default;

    virtual void AbortAllConnections(NotifyRequesters notify) = 0;
    // The device's client of its parent tells that its connection to the parent has been made, has ended or is lost.
    virtual void OnWayToTheBusChanged() = 0;

    virtual bool ConnectRequest(IFdtCommunicationEvents* requester, const std::wstring& invokeId,
                                const std::wstring& protocolId, const std::wstring& request,
                                ChannelContext* context) = 0;
    virtual bool DisconnectRequest(const std::wstring& invokeId, const std::wstring& request,
                                   ChannelContext* context) = 0;
    virtual bool TransactionRequest(const std::wstring& invokeId, const std::wstring& request,
                                    ChannelContext* context) = 0;
    virtual bool SubTopologyScanRequest(const std::wstring& invokeId, ChannelContext* context) = 0;
    virtual bool ChannelScanRequest(const std::wstring& invokeId, const std::wstring& request,
                                    ChannelContext* context) = 0;

    // True when the running scan was cancelled.
    virtual bool CancelAction(const std::wstring& invokeId, ChannelContext* context) = 0;
    virtual void Abort(const std::wstring& request, ChannelContext* context) = 0;
};
