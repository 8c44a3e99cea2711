#pragma once

#include "VormoDTMCommon/ethernet/EthernetDTM.h"
#include "VormoDTMCommon/profibus_master/JobHandler.h"

namespace profibus_master {

// The communication DTM of the PLC's PROFIBUS master modules, with one channel for each slot of the rack.
class VormoMasterBase : public EthernetDTM {
public:
    explicit VormoMasterBase(IClock& clock = GetSystemClock());

    std::wstring Callback_GetDeviceIdentificationInformation(const CDeviceType&, const std::wstring&) override;

private:
    CJobHandlerBase& GetJobHandler() override { return m_jobHandler; }
    void StopCommunication() override { m_jobHandler.StopAfterExchange(NotifyRequesters::Yes); }
    EthernetDriverBase& GetDriver() override { return m_driver; }
    void DescribeDeviceType(CDeviceType& deviceType) const override;
    std::wstring GetControlsLayoutXML() const override;

    ProfibusOverEthernetDriver m_driver;
    CJobHandler m_jobHandler;
};

} // namespace profibus_master
