#pragma once

#include "VormoDTMCommon/family/VormoDTMBase.h"
#include "VormoDTMCommon/profibus_head/JobHandler.h"

namespace profibus_head {

// The DTM of the PROFIBUS remote head: a slave below a master DTM, with 192 HART channels.
class VormoGatewayBase : public VormoDTMBase {
public:
    explicit VormoGatewayBase(IClock& clock = GetSystemClock());

    std::wstring GetConnectionDescription() const override;

    std::wstring Callback_GetDeviceIdentificationInformation(const CDeviceType&, const std::wstring&) override;
    bool Callback_SetCommunication() override;
    void Callback_FillParameterDocument(CDTMParameterDocument& document) override;
    bool Callback_SetParameterDocument(CDTMParameterDocument& document) override;
    FunctionAnswer Callback_InvokeFunction(long, const std::wstring&) override { return {.success = true}; }
    com::Variant Callback_GetItem(const std::wstring& name) override;

private:
    CJobHandlerBase& GetJobHandler() override { return m_jobHandler; }
    void InitializeDataSet() override;
    void DescribeDeviceType(CDeviceType& deviceType) const override;
    std::wstring GetControlsLayoutXML() const override;
    void WriteViewData(CViewDataDocument& document) const override;
    void StopCommunication() override;

    CMasterSlaveBusInfo m_busInformation;
    HartOverProfibusDriver m_driver;
    CJobHandler m_jobHandler;
};

} // namespace profibus_head
