/*
 * Checks HART frames byte by byte, from building a request through parsing a reply to reading an
 * identity from its data, then the scan answers made from an identity and the texts accepted as
 * port or address. Checked completes a frame with a right check byte, so a broken frame made with
 * it has to be refused for its other flaw.
 */
#include "VormoDTMCommon/family/HartFrame.h"

#include "VormoDTMCommon/ethernet/Endpoint.h"
#include "VormoDTMCommon/family/ScanAnswer.h"
#include "dtmbaselibrary/documents/ProtocolIds.h"
#include "tests/support/foundation/Matchers.h"

namespace {

Bytes Checked(std::wstring hex)
{
    std::erase(hex, L' ');
    Bytes bytes = CConversions::to_byte_array(hex);
    bytes.push_back(ComputeXorCheckByte(bytes));
    return bytes;
}

TEST(HartFrame, ARequestHasTheDelimiterOfItsAddressAndAtMost255DataBytes)
{
    // The parts are delimiter, address, command, count, data and check byte. A one-byte address
    // gives delimiter 0x02, a five-byte one 0x82. Here the check byte is 0x02 ^ 0x80 = 0x82.
    EXPECT_EQ(BuildHartRequest(Bytes{0x80}, 0), (Bytes{0x02, 0x80, 0, 0, 0x82}));
    EXPECT_EQ(BuildHartRequest(Bytes{0xA6, 7, 1, 2, 3}, 6, Bytes{0xAB, 0xCD}), Checked(L"82 A607010203 06 02 ABCD"));
    // With a one-byte address the count is at index 3. It is a single byte, so 255 is the most it
    // can hold and 256 data bytes give no request.
    EXPECT_EQ(BuildHartRequest(Bytes{0}, 1, Bytes(255))->at(3), 255);
    EXPECT_FALSE(BuildHartRequest(Bytes{0}, 1, Bytes(256)));
}

TEST(HartFrame, AReplyIsFoundBehindEveryKindOfHeader)
{
    for (const wchar_t* header : {L"06 80 01", L"86 A607010203 01", L"C6 A607010203 EEEE 01"}) {
        // The count of 4 covers two status bytes, 88 and 40, and two data bytes. The high bit of
        // 0x88 marks a communication error, hence no command response. Delimiter C6 announces two
        // more bytes, EEEE, before the command.
        Bytes frame = Checked(header + std::wstring(L"04 88 40 1122"));
        frame.resize(frame.size() + 3); // a head may pad its record
        const std::optional<HartReply> reply = ParseHartReply(frame);
        ASSERT_TRUE(reply) << testing::PrintToString(header);
        EXPECT_EQ(reply->data, (Bytes{0x11, 0x22}));
        EXPECT_EQ(reply->deviceStatus, 0x40);
        EXPECT_FALSE(reply->IsCommandResponse());
    }
}

TEST(HartFrame, ABrokenReplyGivesNoValue)
{
    const Bytes whole = Checked(L"86 A607010203 01 04 00 00 1122");
    // Cuts the 13 bytes at each length from 0 to 12; the longest piece lacks nothing but the check
    // byte.
    for (size_t size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(ParseHartReply(ByteSpan(whole).first(size))) << size;

    // A count includes the two status bytes, so 1 is too few. A count of 5 takes in the check byte
    // and leaves none; a count of 3 makes 0x22 the check byte, where 0x95 would be due. The last
    // frame would need 0x85.
    const std::pair<const char*, Bytes> cases[] = {
        {"a request", Checked(L"02 80 01 02 00 00")},
        {"one status byte", Checked(L"06 80 01 01 00")},
        {"count past the end", Checked(L"06 80 01 05 00 00 1122")},
        {"count too small", Checked(L"06 80 01 03 00 00 1122")},
        {"wrong check byte", {0x06, 0x80, 1, 2, 0, 0, 0}},
    };
    for (const auto& [name, frame] : cases)
        EXPECT_FALSE(ParseHartReply(frame)) << name;
}

TEST(HartFrame, AnIdentityNeedsTwelveBytesOfACommandResponse)
{
    const Bytes data{254, 0x66, 0x07, 5, 5, 1, 1, 1, 0, 0x12, 0x34, 0x56};
    const std::optional<HartIdentity> identity = ParseHartIdentity(HartReply{0, 0, data});
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->manufacturerId, 0x66);
    // The first byte is the low six bits of the manufacturer with the top bit set: 0x66 & 0x3F =
    // 0x26, and 0x26 | 0x80 = 0xA6. Then come the device type and the last three of the twelve
    // bytes.
    EXPECT_EQ(identity->longAddress, (HartLongAddress{0xA6, 0x07, 0x12, 0x34, 0x56}));
    EXPECT_FALSE(ParseHartIdentity(HartReply{0x80, 0, data}));
    EXPECT_FALSE(ParseHartIdentity(HartReply{0, 0, {data.begin(), data.end() - 1}}));
}

TEST(ScanAnswer, NamesTheInstrumentInDecimalInTheDocumentOfTheScanMode)
{
    using testing::ElementsAre;
    const HartIdentity instrument{.manufacturerId = 0x26, .deviceType = 0x07};
    // 0x26 is 38 in decimal.
    EXPECT_THAT(ValuesAt(CreateScanAnswer(AddressScope::None, instrument), L"/*/fdthartdevice:HARTDevice/@*"),
                ElementsAre(L"38", L"7", L"", L"0", L""));
    EXPECT_THAT(ValuesAt(CreateScanAnswer(AddressScope::None, std::nullopt), L"/*/*"), testing::IsEmpty());
    for (const AddressScope mode : {AddressScope::AllAddresses, AddressScope::OpenGui}) {
        // The union comes in document order, so the values stand as the document has them,
        // whatever the order in the query.
        EXPECT_THAT(ValuesAt(CreateScanAnswer(mode, instrument),
                             L"//@fdt:busCategory | //DevScanId:IdManufacturer/@* | //DevScanId:IdTypeID/@*"),
                    ElementsAre(ProtocolId::Hart, L"38", L"7"));
        EXPECT_THAT(ValuesAt(CreateScanAnswer(mode, std::nullopt), L"//@fdt:busCategory | //DevScanId:IdManufacturer"),
                    ElementsAre(ProtocolId::Hart));
    }
}

TEST(Endpoint, TakesOnlyWhatCanBeDialledAsWritten)
{
    // The same port in decimal, hexadecimal and octal: 2 * 512 + 3 * 64 + 2 * 8 + 2 = 1234.
    for (const wchar_t* text : {L"1234", L"0x4D2", L"02322"})
        EXPECT_EQ(ParsePort(text), 1234);
    EXPECT_EQ(ParsePort(L"65535"), 65535);
    // The last text is 2^32 + 1234, which would pass as 1234 if it were cut to 32 bits.
    for (const wchar_t* text : {L"", L"0", L"65536", L"70000", L"-1", L"12a", L"0x", L"4294968530"})
        EXPECT_EQ(ParsePort(text), std::nullopt) << testing::PrintToString(text);

    EXPECT_EQ(ParseIpv4Address(L"127.0.0.9"), (Ipv4Address{127, 0, 0, 9}));
    for (const wchar_t* text : {L"", L" ", L"localhost", L"127.0.0.256"})
        EXPECT_EQ(ParseIpv4Address(text), std::nullopt) << testing::PrintToString(text);
}

} // namespace
