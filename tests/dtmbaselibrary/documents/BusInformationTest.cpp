/*
 * Checks how the Profibus and HART forms of the bus information read, write, compare and track
 * changes. Stored wraps one child element, Profibus fills in the attributes of the master/slave
 * form, and Parsed reads a text into a fresh object. Because these helpers give exactly the text
 * that the classes write, results are compared as plain strings. LoadFromXML leaves an object that
 * is not dirty, whereas a Parse that changes the content marks it dirty.
 */
#include "dtmbaselibrary/documents/BusInformation.h"

#include "dtmbaselibrary/HART/SlaveAddressInfo.h"
#include "dtmbaselibrary/Profibus/MasterSlaveBusInfo.h"
#include "tests/support/foundation/Matchers.h"

#include <thread>

using namespace testing;

namespace {

// Byte for byte as it stands in a data set.
std::wstring Stored(const std::wstring& element)
{
    return L"<BusInformation xmlns='x-schema:DTMParameterSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml' >\n<" +
           element + L" />\n</BusInformation>";
}

// The values go in as they are, so a caller escapes them itself. The last argument follows a
// closing quote and must begin with a space.
std::wstring Profibus(const std::wstring& address, const std::wstring& part = {}, const std::wstring& more = {})
{
    return Stored(L"MasterSlaveBus busAddress='" + address + L"' busMasterConfigurationPart='" + part + L"'" + more);
}

template <class Form>
Form Parsed(const std::wstring& text)
{
    Form information;
    information.Parse(text);
    return information;
}

TEST(BusInformation, LoadsWhatItSaved)
{
    CMasterSlaveBusInfo profibus;
    CSlaveAddressInfo hart;
    // The pairs hold references, so rows of one form reuse the same object and each load must
    // replace all that the row before left. The third row, for example, has no access rights
    // although the second set them. "007" must keep its zeros, so the address is kept as text.
    const std::pair<CBusInformation&, std::wstring> cases[] = {
        {profibus, Profibus(L"")},
        {profibus, Profibus(L"007", L"12", L" fdt:readAccess='1' fdt:writeAccess='0'")},
        {profibus, Profibus(L"3", L"&lt;&apos;&amp;")},
        {hart, Stored(L"SlaveAddress slaveAddress=''")},
        {hart, Stored(L"SlaveAddress slaveAddress='15' fdt:writeAccess='1'")},
    };
    for (const auto& [information, text] : cases) {
        information.LoadFromXML(text);
        EXPECT_EQ(information.GetXML(), text);
        EXPECT_EQ(information.Clone()->GetXML(), text);
        EXPECT_FALSE(information.IsDirty());
        // A clone counts as changed even when its source does not.
        EXPECT_TRUE(information.Clone()->IsDirty());
    }
}

TEST(BusInformation, ARefusedTextChangesNothing)
{
    // The address is checked before the configuration part: with both wrong, 'x' is reported as a
    // bad format and not as the missing attribute. 4294967296 is one more than 32 unsigned bits
    // can hold.
    const struct {
        std::wstring text;
        ErrorCode code;
        std::wstring details;
    } cases[] = {
        {L"<BusInformation", ErrorCode::InvalidXmlFormat, L""},
        {Profibus(L""), ErrorCode::StandardException, L"Input is empty"},
        {Profibus(L"-1"), ErrorCode::StandardException, L"Input format is not valid"},
        {Profibus(L"4294967296"), ErrorCode::StandardException, L"Value is out of range"},
        {Stored(L"MasterSlaveBus busAddress='1'"), ErrorCode::InvalidXPath, L"@busMasterConfigurationPart"},
        {Stored(L"MasterSlaveBus busAddress='x'"), ErrorCode::StandardException, L"Input format is not valid"},
        {Stored(L"SlaveAddress slaveAddress='1'"), ErrorCode::InvalidXPath,
         L"//BusInformation/MasterSlaveBus/@busAddress"},
        // Four million bytes, and more than ten million as a parameter document takes the element in.
        {Profibus(L"1", std::wstring(1'300'000, L'\u4e2d')), ErrorCode::InvalidXmlFormat, L"MasterSlaveBus"},
    };
    const std::wstring before = Profibus(L"5", L"part", L" fdt:readAccess='1'");
    CMasterSlaveBusInfo information;
    information.LoadFromXML(before);
    for (const auto& refused : cases) {
        // Cut to 200 characters because the last text has more than a million.
        SCOPED_TRACE(PrintToString(refused.text.substr(0, 200)));
        EXPECT_THAT([&] { information.Parse(refused.text); }, ThrowsCode(refused.code, HasText(refused.details)));
        EXPECT_EQ(information.GetXML(), before);
        EXPECT_FALSE(information.IsDirty());
    }
    EXPECT_THAT([&] { information.LoadFromXML(Profibus(L"five")); }, ThrowsCode(ErrorCode::StandardException));
}

TEST(BusInformation, ATextWithoutItsElementEmptiesIt)
{
    CMasterSlaveBusInfo profibus;
    profibus.LoadFromXML(Profibus(L"5", L"part"));
    // A well-formed text without the element is no error but leaves the empty form, which counts
    // as a change.
    profibus.Parse(L"<FDT/>");
    EXPECT_EQ(profibus.Write(), Profibus(L""));
    EXPECT_TRUE(profibus.IsDirty());

    auto hart = Parsed<CSlaveAddressInfo>(Stored(L"SlaveAddress slaveAddress='0'"));
    EXPECT_TRUE(hart.HasAddress());
    // The HART form takes the element of the other bus as having no address, while the Profibus
    // form refuses a foreign element with InvalidXPath. The address 0 above does count as one.
    hart.Parse(Profibus(L"5"));
    EXPECT_FALSE(hart.HasAddress());
}

TEST(BusInformation, EqualityIgnoresOnlyTheAccessRights)
{
    // The configuration part is compared with its case, so "a" and "A" differ. Two empty objects
    // of different forms are unequal as well.
    const auto information = Parsed<CMasterSlaveBusInfo>(Profibus(L"5", L"a"));
    EXPECT_TRUE(information.IsEqual(Parsed<CMasterSlaveBusInfo>(Profibus(L"5", L"a", L" fdt:readAccess='1'"))));
    EXPECT_FALSE(information.IsEqual(Parsed<CMasterSlaveBusInfo>(Profibus(L"6", L"a"))));
    EXPECT_FALSE(information.IsEqual(Parsed<CMasterSlaveBusInfo>(Profibus(L"5", L"A"))));
    EXPECT_FALSE(CMasterSlaveBusInfo().IsEqual(CSlaveAddressInfo()));
}

TEST(BusInformation, AStationAddressIsAByte)
{
    EXPECT_THAT([] { CMasterSlaveBusInfo().GetBusAddress(); },
                ThrowsCode(ErrorCode::StandardException, L"Input is empty"));
    // Parse accepts 256, since it checks only for a 32-bit number. The limit of a byte applies
    // when the address is asked for.
    EXPECT_THAT([] { Parsed<CMasterSlaveBusInfo>(Profibus(L"256")).GetBusAddress(); },
                ThrowsCode(ErrorCode::StandardException, L"Value is out of range"));
    // Leading zeros do not make the number octal: "010" is 10, not 8.
    EXPECT_EQ(Parsed<CMasterSlaveBusInfo>(Profibus(L"010")).GetBusAddress(), 10);
}

TEST(BusInformation, OnlyAnotherAddressMakesItDirty)
{
    CMasterSlaveBusInfo information;
    information.LoadFromXML(Profibus(L"7"));
    // Setting the address it already has is no change.
    information.SetBusAddress(7);
    EXPECT_FALSE(information.IsDirty());
    information.SetBusAddress(255);
    EXPECT_TRUE(information.IsDirty());
    EXPECT_EQ(information.Write(), Profibus(L"255"));
}

TEST(BusInformation, AJobThreadSeesTheOldAddressOrTheNewOne)
{
    auto information = Parsed<CMasterSlaveBusInfo>(Profibus(L"1"));
    std::atomic<int> wrongReads = 0;
    {
        // The jthread asks its job to stop and joins it at the end of this block, so the count is
        // final when it is checked below.
        const std::jthread job([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                const std::wstring text = information.Write();
                // Adds one for a text that is neither state. The two differ in address and in
                // part, so a half-done change, such as 126 with an empty part, would be counted.
                wrongReads += text != Profibus(L"1") && text != Profibus(L"126", L"part");
            }
        });
        for (int round = 0; round < 100; ++round) {
            information.Parse(Profibus(L"126", L"part"));
            information.Parse(Profibus(L"1"));
        }
    }
    EXPECT_EQ(wrongReads, 0);
}

} // namespace
