#pragma once

#include "VormoDTMCommon/ethernet/EthernetDriverBase.h"
#include "VormoDTMCommon/family/VormoDTMBase.h"

// A DTM that reaches its modules through the PLC's controller, whose address and port it stores.
// What is applied reaches the driver with the next connection test.
class EthernetDTM : public VormoDTMBase {
public:
    std::wstring GetConnectionDescription() const override;

    void Callback_GetDTMInformation(CDTMInformationDocument& document) override;
    bool Callback_SetCommunication() override;
    bool Callback_SetParameterDocument(CDTMParameterDocument& document) override;

protected:
    static constexpr int FirstFreeControlId = 4;

    EthernetDTM(const DeviceIdentity& identity, ChannelTable channels);

    virtual EthernetDriverBase& GetDriver() = 0;
    // False when a stored value doesn't parse.
    virtual bool ConfigureDriver();
    // Tag, address and port.
    virtual std::wstring GetConnectionLayoutXML() const;

    void InitializeDataSet() override;
    void WriteViewData(CViewDataDocument& document) const override;

    static std::wstring CreateDeviceIdentification(const std::wstring& supportLevel);

private:
    CStringObject m_controllerAddress;
    CStringObject m_port;
};
