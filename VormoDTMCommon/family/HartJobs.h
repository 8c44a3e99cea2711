#pragma once

#include "VormoDTMCommon/family/ChannelTable.h"
#include "dtmbaselibrary/communication/JobConnectBase.h"
#include "dtmbaselibrary/communication/JobDisconnectBase.h"
#include "dtmbaselibrary/communication/JobScanBase.h"
#include "dtmbaselibrary/communication/JobTransactionBase.h"

// The FDT side of the four requests on a HART channel. Each head adds the way to its instruments.
// A constructor throws when it can't read the request.

class CHartJobConnect : public CJobConnectBase {
protected:
    CHartJobConnect(IJobEnvironment& environment, IFdtCommunicationEvents& requester, const std::wstring& invokeId,
                    const std::wstring& request, ChannelAddress& address);

    virtual std::optional<HartIdentity> Identify(const ChannelAddress& address) = 0;
    // Only a connect that finds its way to the bus standing succeeds. The handler decides the state from its outcome.
    virtual bool WayToTheBusStands() const { return true; }

private:
    void DoExecute(SchemaVersion& fdtVersion) final;

    ChannelAddress& m_address;
    std::uint8_t m_shortAddress = 0;
};

// The handler takes the DTM offline after the last one.
class CHartJobDisconnect : public CJobDisconnectBase {
public:
    CHartJobDisconnect(IJobEnvironment& environment, const std::wstring& invokeId, const std::wstring& request);

private:
    void DoExecute(CConnection& connection) final;
};

class CHartJobTransaction : public CJobTransactionBase {
protected:
    CHartJobTransaction(IJobEnvironment& environment, const std::wstring& invokeId, const std::wstring& request,
                        const ChannelAddress& address);

    // Throws when there is no reply to pass on.
    virtual HartReply Exchange(const ChannelAddress& address, std::uint8_t command, ByteSpan data) = 0;

private:
    void DoExecute(CConnection& connection) final;

    const ChannelAddress& m_address;
    std::uint8_t m_command = 0;
    std::wstring m_hexData;
};

class CHartJobScan : public CJobScanBase {
protected:
    CHartJobScan(IJobEnvironment& environment, IDTMNotification& notification, const std::wstring& invokeId,
                 const std::wstring& request, const ChannelAddress& address);

    virtual bool TestConnection(const ChannelAddress& address) = 0;
    virtual std::optional<HartIdentity> Identify(const ChannelAddress& address) = 0;

private:
    void DoExecute() final;

    const ChannelAddress& m_address;
};

// One of the jobs above with the driver of a head, which outlives it.
template <class Job, class HeadDriver>
class CDrivenJob : public Job {
public:
    template <class... Arguments>
    explicit CDrivenJob(HeadDriver& driver, Arguments&... arguments) : Job(arguments...), m_driver(driver)
    {}

protected:
    HeadDriver& Driver() const { return m_driver; }

private:
    HeadDriver& m_driver;
};
