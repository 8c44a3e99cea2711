/*
 * Tests how a channel deals with the children below it: whether one may be added or removed, who
 * is told of a change, and how addresses get into the frame's device list. Calls come in through
 * the sub-topology interfaces, and the device's callback decides or edits. Child DTMs are created
 * in a test frame, whose project the lending container is given. A last test covers the device
 * list class by itself.
 */
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "testbench/child/ChildDtm.h"
#include "testbench/frame/ComCalls.h"
#include "tests/dtmbaselibrary/communication/LendingContainer.h"
#include "tests/dtmbaselibrary/communication/OwningDtm.h"
#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using testbench::Ask;
using testbench::AskText;
using testbench::ChildDtm;
using testing::_;
using testing::ElementsAre;
using testing::Eq;
using testing::Return;

class ChannelSubTopology : public testing::Test {
protected:
    bool MayAdd(const std::wstring& child)
    {
        return Ask(Face(channel), &IFdtChannelSubTopology::ValidateAddChild, child);
    }

    bool MayRemove(const std::wstring& child)
    {
        return Ask(Face(channel), &IFdtChannelSubTopology::ValidateRemoveChild, child);
    }

    std::wstring Assign(const std::wstring& list)
    {
        return AskText(Face(channel), &IFdtChannelSubTopology2::SetChildrenAddresses, list);
    }

    testbench::Frame frame;
    std::shared_ptr<OwningDtm> dtm = std::make_shared<OwningDtm>();
    // It takes the DTM's container and the frame's project, so both members have to be declared
    // before it.
    LendingContainer lender{dtm->container, frame.Project()};
    // Being strict, the mock fails a test on any callback that the test didn't announce.
    testing::StrictMock<MockChannelCallback> callback;
    com::Ptr<CChannel> channel = dtm->HartChannel({.callback = &callback});
};

TEST_F(ChannelSubTopology, TakesOnlyAChildThatNeedsOneOfItsProtocols)
{
    // A null refusal means that the child is accepted; otherwise it is the text that must be
    // logged once as an error.
    const struct {
        testbench::ChildOptions child;
        const wchar_t* refusal;
    } cases[] = {
        {{.communicationType = L"required"}, nullptr},
        {{.communicationType = L""}, nullptr},
        {{.communicationType = L"supported"}, L"Protocol is not supported"},
        {{.protocol = testbench::Protocol::Profibus}, L"Protocol is not supported"},
        {{.offersParameters = false}, L"IDtmParameter"},
    };
    // The base callback replaces the strict mock, so the verdicts come from its own checks and not
    // from scripted answers.
    CChannelCallbackBase defaults;
    channel = dtm->HartChannel({.callback = &defaults});
    for (const auto& [options, refusal] : cases) {
        const LogCapture log;
        EXPECT_EQ(MayAdd(ChildDtm(frame, options).SystemTag()), !refusal);
        EXPECT_EQ(log.Count(LogLevel::Error, refusal ? refusal : L""), refusal ? 1U : 0U);
    }
    EXPECT_FALSE(MayAdd(L"Nobody"));

    ChildDtm multiplexer(frame, {.communicationType = L"required"});
    std::wstring parameters = multiplexer.Parameters();
    // A "supported" entry goes in front of the "required" one, so a check that looked at the first
    // entry alone would wrongly refuse this child.
    multiplexer.SetParameters(parameters.insert(parameters.find(L"<fdt:CommunicationTypeEntry"),
                                                L"<fdt:CommunicationTypeEntry communicationType='supported'/>"));
    EXPECT_TRUE(MayAdd(multiplexer.SystemTag()));
}

TEST_F(ChannelSubTopology, TheDeviceHasTheLastWordAndHearsOfChanges)
{
    const ChildDtm child(frame);
    EXPECT_CALL(callback, ValidateChild(Eq(L"Slot 1"), _, ChildChange::Add)).WillOnce(Return(false));
    EXPECT_FALSE(MayAdd(child.SystemTag()));
    EXPECT_CALL(callback, ValidateChild(_, _, ChildChange::Remove)).WillOnce(Return(true));
    // No child was created under this tag, so a removal can't depend on finding or loading it.
    EXPECT_TRUE(MayRemove(L"Never loaded"));

    EXPECT_CALL(callback, OnChildChanged(_, _, ChildChange::Add)).WillOnce([](auto&, CDTMProxy& proxy, auto) {
        // Asking the proxy twice must give the same object, not load the child a second time.
        EXPECT_EQ(proxy.LoadDTM().Get(), proxy.LoadDTM().Get());
    });
    channel->OnAddChild(com::Bstr(child.SystemTag()));
    EXPECT_CALL(callback, OnChildChanged(_, _, ChildChange::Remove));
    channel->OnRemoveChild(com::Bstr(child.SystemTag()));

    // A channel made without naming a callback refuses both changes and returns no list.
    channel = dtm->HartChannel();
    EXPECT_FALSE(MayAdd(child.SystemTag()));
    EXPECT_FALSE(MayRemove(child.SystemTag()));
    EXPECT_EQ(Assign(L"<FDT/>"), L"");
}

TEST_F(ChannelSubTopology, TheDeviceAssignsAddressesInTheFramesList)
{
    // Both lists say the same, once in the default namespace and once under a prefix, so devices
    // must be found by namespace.
    const std::wstring lists[] = {
        L"<FDT xmlns='x-schema:DTMDeviceListSchema.xml'><DeviceList><Device/><Device/></DeviceList></FDT>",
        L"<d:FDT "
        L"xmlns:d='x-schema:DTMDeviceListSchema.xml'><d:DeviceList><d:Device/><d:Device/></d:DeviceList></d:FDT>",
    };
    // The callback edits the nodes of the parsed list in place, and the channel returns the edited
    // document. The counter starts again for each list, which gives 1 and 2 both times.
    EXPECT_CALL(callback, AssignChildrenAddresses(Eq(L"Slot 1"), _)).WillRepeatedly([](auto&, CDtmDeviceList& list) {
        int address = 0;
        for (const CDtmDevice& device : list.GetDevices())
            device.GetNode().SetAttribute(L"address", std::to_wstring(++address));
    });
    for (const std::wstring& list : lists)
        EXPECT_THAT(ValuesAt(Assign(list), L"//@address"), ElementsAre(L"1", L"2"));
    EXPECT_EQ(Assign(L"<open"), L"");

    // The check refuses a document that has an address: the incoming list passes, and the finished
    // one fails. It is cleared afterwards because it would otherwise stay in force for later
    // tests.
    GetXMLLoader().SetSchemaCheck([](const xml::Document& document) { return !document.Select(L"//@address"); });
    EXPECT_EQ(Assign(lists[0]), L"");
    GetXMLLoader().SetSchemaCheck({});
}

TEST(DtmDeviceList, ARefusedTextLeavesNothingOfTheOldList)
{
    CDtmDeviceList list;
    list.Parse(L"<FDT><DeviceList><Device/></DeviceList></FDT>");
    EXPECT_EQ(list.GetDevices().size(), 1U);
    // The failed parse must also drop the list read before, so the devices are gone and there is
    // no document left to write out.
    EXPECT_THAT([&] { list.Parse(L"<open"); }, ThrowsCode(ErrorCode::InvalidXmlFormat));
    EXPECT_THAT([&] { list.AddDtmDevice(CDtmDevice({})); }, ThrowsCode(ErrorCode::InvalidArgument));
    EXPECT_TRUE(list.GetDevices().empty());
    EXPECT_THAT([&] { list.GetXML(); }, ThrowsCode(ErrorCode::NotInitialized));
}

} // namespace
