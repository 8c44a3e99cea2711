#pragma once

#include "VormoDTMCommon/ethernet/EthernetDTM.h"
#include "VormoDTMCommon/profinet_head/JobHandler.h"

namespace profinet_head {

// The DTM of a PROFINET remote head, or of a redundant pair of them, with 192 HART channels.
class VormoHartIOBase : public EthernetDTM {
public:
    std::wstring GetConnectionDescription() const override;
    std::wstring Callback_GetDeviceIdentificationInformation(const CDeviceType&, const std::wstring&) override;

protected:
    enum class Heads { One, Two };

    VormoHartIOBase(const DeviceIdentity& identity, Heads heads);

private:
    CJobHandlerBase& GetJobHandler() override { return m_jobHandler; }
    EthernetDriverBase& GetDriver() override { return m_driver; }
    bool ConfigureDriver() override;
    void InitializeDataSet() override;
    void DescribeDeviceType(CDeviceType& deviceType) const override;
    std::wstring GetConnectionLayoutXML() const override;
    std::wstring GetControlsLayoutXML() const override;
    void WriteViewData(CViewDataDocument& document) const override;

    const Heads m_heads;
    CStringObject m_primaryAddress;
    CStringObject m_secondaryAddress;
    HartOverEthernetDriver m_driver;
    CJobHandler m_jobHandler;
};

class PlainHead : public VormoHartIOBase {
public:
    PlainHead();
};

class RedundantHead : public VormoHartIOBase {
public:
    RedundantHead();
};

} // namespace profinet_head
