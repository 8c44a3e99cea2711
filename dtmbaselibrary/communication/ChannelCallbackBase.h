#pragma once

#include <string>

class CDTMProxy;
class CDtmDeviceList;

enum class ChildChange { Add, Remove };

// What a channel asks the device that made it. The defaults accept everything.
class CChannelCallbackBase {
public:
    virtual ~CChannelCallbackBase() = default;

    // Empty leaves the answer to the channel, and "UNSUPPORTED" makes it answer nothing.
    virtual std::wstring QueryChannelParameters(const std::wstring& /*channelId*/, const std::wstring& /*protocolId*/)
    {
        return {};
    }
    virtual bool AcceptChannelParameters(const std::wstring& /*channelId*/, const std::wstring& /*protocolId*/,
                                         const std::wstring& /*document*/)
    {
        return true;
    }

    virtual void OnChildChanged(const std::wstring& /*channelId*/, CDTMProxy& /*child*/, ChildChange) {}
    virtual bool ValidateChild(const std::wstring& /*channelId*/, CDTMProxy& /*child*/, ChildChange) { return true; }
    virtual void AssignChildrenAddresses(const std::wstring& /*channelId*/, CDtmDeviceList& /*devices*/) {}
};
