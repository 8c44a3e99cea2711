#pragma once

#include "VormoDTMCommon/family/ChannelTable.h"
#include "dtmbaselibrary/Profibus/DPV1AccessSynchron.h"
#include "dtmbaselibrary/Profibus/MasterSlaveBusInfo.h"
#include "dtmbaselibrary/foundation/Clock.h"

namespace profibus_head {

// Carries a HART frame to a channel of the head as one DPV1 write through the parent DTM, and polls for the reply.
// It connects when a command needs it. Only the job handler's execute worker calls what is declared here.
class HartOverProfibusDriver final : public CCommunicationProvider {
public:
    HartOverProfibusDriver(IDTMStatus& status, IFdtInterfaceAccess& access, const CMasterSlaveBusInfo& busInformation,
                           IClock& clock);

    // No value when the head gave no whole reply; why is in the log.
    std::optional<HartReply> SendCommand(const ChannelAddress& channel, ByteSpan hartFrame);
    // Whether the last command failed on its way to the head, for want of a connection to the parent or since a request
    // to it failed, rather than in the head or the instrument.
    bool LostTheWay() const { return m_lostTheWay; }

    // Whether the connection to the parent stands, whatever the DTM's state.
    bool HoldsConnection() const { return GetConnectionState() == ConnectionState::Connected; }
    // Both close the connection, and throw when there is none to close. The parent may keep it: Disconnect is then
    // false.
    bool TestConnection();
    bool Disconnect();

    // What the head needs between one attempt and the next.
    void Pause();

private:
    void Connect();
    bool HartWrite(DPV1Record record, ByteSpan hartFrame);
    std::optional<Bytes> HartRead(DPV1Record record);
    bool Try(const CLocation& location, const std::wstring& activity, const std::function<void()>& work);

    IDTMStatus& m_status;
    const CMasterSlaveBusInfo& m_busInformation;
    IClock& m_clock;
    CDPV1AccessSynchron m_dpv1{*this};
    bool m_lostTheWay = false;
};

} // namespace profibus_head
