/*
 * Checks the HART response documents that the builder writes from plain values. The answers are
 * compared as XML inside a common FDT root, with hostile characters in the texts.
 */
#include "dtmbaselibrary/HART/HartXMLBuilder.h"

#include "tests/support/foundation/Matchers.h"

namespace {

auto IsAnswer(const std::wstring& content)
{
    return IsSameXml(L"<FDT xmlns='x-schema:FDTHARTCommunicationSchema.xml' "
                     L"xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>" +
                     content + L"</FDT>");
}

TEST(HartXMLBuilder, WritesConnectAndDisconnectWithTheirTextsEscaped)
{
    EXPECT_THAT(CHartXMLBuilder::CreateConnectResponse(L"<\"A&B'>", 5, true, L"17", 15),
                IsAnswer(L"<ConnectResponse fdt:tag='&lt;\"A&amp;B&apos;>' preambleCount='5' primaryMaster='1' "
                         L"communicationReference='17'><ShortAddress shortAddress='15'/></ConnectResponse>"));
    // The text would close the attribute and open an element if it were written raw; it has to
    // come back as one attribute value.
    EXPECT_THAT(CHartXMLBuilder::CreateDisconnectResponse(L"\"/><x"),
                IsAnswer(L"<DisconnectResponse communicationReference='\"/>&lt;x'/>"));
}

TEST(HartXMLBuilder, TheStatusSaysWhatItsValueIs)
{
    // The same value 130 must land in CommandResponse when the flag is true and in
    // CommunicationStatus when it is false, while 64 stays the device status.
    for (const auto& [isCommandResponse, element] :
         {std::pair{true, L"CommandResponse"}, {false, L"CommunicationStatus"}}) {
        EXPECT_THAT(CHartXMLBuilder::CreateDataExchangeResponse(255, L"17", {64, isCommandResponse, 130}, L"0AFF"),
                    IsAnswer(L"<DataExchangeResponse commandNumber='255' communicationReference='17'>"
                             L"<fdt:CommunicationData byteArray='0AFF'/><Status deviceStatus='64'><" +
                             std::wstring(element) + L" value='130'/></Status></DataExchangeResponse>"));
    }
}

} // namespace
