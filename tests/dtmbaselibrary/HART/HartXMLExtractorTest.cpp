/*
 * Feeds small FDT documents to the HART extractor and reads single values back. The tests cover
 * namespace prefixes, absent and malformed attributes, and the state that a failed load leaves
 * behind.
 */
#include "dtmbaselibrary/HART/HartXMLExtractor.h"

#include "tests/support/foundation/Matchers.h"

namespace {

using testing::Eq;

CHartXMLExtractor Request(const std::wstring& content)
{
    CHartXMLExtractor request;
    request.LoadXML(L"<FDT xmlns='x-schema:FDTHARTCommunicationSchema.xml' "
                    L"xmlns:types='x-schema:FDTDataTypesSchema.xml'>" +
                    content + L"</FDT>");
    return request;
}

TEST(HartXMLExtractor, ReadsARequestWhateverItsPrefixes)
{
    // The document binds the data types to "types" while the query below says "fdt", so the match
    // has to go by namespace. ShortAddress stands outside the request and is still found, because
    // the attribute is looked up anywhere in the document.
    const CHartXMLExtractor request =
        Request(L"<DataExchangeRequest commandNumber='255' communicationReference='17'>"
                L"<types:CommunicationData byteArray='0aFF'/></DataExchangeRequest><ShortAddress shortAddress='07'/>");
    EXPECT_EQ(request.GetCommandNumber(), 255);
    EXPECT_EQ(request.GetShortAddress(), 7);
    EXPECT_EQ(request.GetCommunicationReference(), L"17");
    EXPECT_EQ(request.GetByteArray(), L"0aFF");
    EXPECT_TRUE(request.Contains(L"//FDT/DataExchangeRequest/fdt:CommunicationData"));
    EXPECT_FALSE(request.Contains(L"//FDT/ConnectRequest"));
}

TEST(HartXMLExtractor, OnlyTheDataMayBeMissing)
{
    const CHartXMLExtractor request = Request({});
    EXPECT_EQ(request.GetByteArray(), L"");
    // Missing data read as empty text, but a missing attribute throws, and the error names the
    // path that was searched.
    EXPECT_THAT([&] { request.GetShortAddress(); }, ThrowsCode(ErrorCode::MissingAttribute, Eq(L"//@shortAddress")));
    EXPECT_THAT([&] { request.GetCommandNumber(); }, ThrowsCode(ErrorCode::MissingAttribute));
    EXPECT_THAT([&] { request.GetCommunicationReference(); }, ThrowsCode(ErrorCode::MissingAttribute));
}

TEST(HartXMLExtractor, ACommandNumberMustFitAByte)
{
    // 256 is the first value above a byte. The number is part of the failure message because the
    // four cases share one assertion.
    for (const std::wstring number : {L"256", L"-1", L"", L"one"})
        EXPECT_THROW(Request(L"<A commandNumber='" + number + L"'/>").GetCommandNumber(), _com_error) << number;
}

TEST(HartXMLExtractor, HasNothingToReadAfterARefusedText)
{
    CHartXMLExtractor request;
    EXPECT_THAT([&] { request.LoadXML(L"no XML"); }, ThrowsCode(ErrorCode::InvalidXmlFormat));
    EXPECT_THAT([&] { request.Contains(L"//FDT"); }, ThrowsCode(ErrorCode::NotInitialized));
    EXPECT_THAT([&] { request.GetByteArray(); }, ThrowsCode(ErrorCode::NotInitialized));
}

} // namespace
