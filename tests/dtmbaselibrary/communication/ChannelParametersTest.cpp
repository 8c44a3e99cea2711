/*
 * Exercises a channel's parameter document from both sides: the frame reads and writes it through
 * IFdtChannel, the DTM through IChannelConfiguration. A document set by the frame passes the
 * checks and the device callback and ends in the DTM's property store under the data set lock. The
 * tests compare the returned XML, the stored properties and the signals sent to the frame.
 */
#include "testbench/frame/ComCalls.h"
#include "tests/dtmbaselibrary/communication/OwningDtm.h"
#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using com::Bstr;
using testbench::Ask;
using testbench::AskText;
using testing::AtLeast;
using testing::Eq;
using testing::Return;

// The arguments go into the markup as they are, so a caller has to escape them: the ID "A & B" is
// passed as "A &amp; B".
std::wstring Parameters(const std::wstring& tag, const std::wstring& more = {}, const std::wstring& id = L"Slot 1")
{
    return L"<FDT xmlns='x-schema:FDTBasicChannelParameterSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>"
           L"<FDTChannelType><fdt:VersionInformation name=''/></FDTChannelType><FDTBasicChannel fdt:tag='" +
           tag + L"' fdt:id='" + id + L"' " + more + L"/></FDT>";
}

class ChannelParameters : public testing::Test {
protected:
    // A mocked bool method returns false by default, which here would veto every document, so the
    // callback agrees unless a test says otherwise.
    ChannelParameters() { ON_CALL(callback, AcceptChannelParameters).WillByDefault(Return(true)); }

    std::wstring Get(const std::wstring& protocol = ProtocolId::Hart)
    {
        return AskText(Face(channel), &IFdtChannel::GetChannelParameters, L"", protocol);
    }

    bool Set(const std::wstring& document, const std::wstring& protocol = ProtocolId::Hart)
    {
        return Ask(Face(channel), &IFdtChannel::SetChannelParameters, L"", protocol, document);
    }

    // The key contains the ID "Slot 1", so this reads the properties of the fixture's channel and
    // not those of a channel with another ID.
    std::wstring Stored(const std::wstring& name)
    {
        return com::ToString(dtm->persistence.GetPropertyStore().Get(L"ChannelProperty::Slot 1::" + name));
    }

    bool IsProtected() { return Ask(Face(channel), &IChannelConfiguration::IsChannelProtected); }

    std::shared_ptr<OwningDtm> dtm = std::make_shared<OwningDtm>();
    testing::NiceMock<MockChannelCallback> callback;
    com::Ptr<CChannel> channel =
        dtm->HartChannel({.flags = ChannelFlag::Communication | ChannelFlag::ProcessValue, .callback = &callback});
};

TEST_F(ChannelParameters, TheIdComesFirstAndOnlyOnce)
{
    // A bare channel has no ID yet, and until it gets one its document can be neither read nor
    // written.
    channel = dtm->BareChannel();
    EXPECT_EQ(channel->GetParameterXML(Bstr().Put()), static_cast<HRESULT>(0x80040210));
    EXPECT_EQ(channel->SetParameterXML(Bstr(Parameters(L"T"))), static_cast<HRESULT>(0x80040210));

    const LogCapture log;
    // Three calls give one warning: repeating the same ID passes silently, a different one is
    // logged and dropped, and the first ID stays.
    for (const wchar_t* id : {L"A & B", L"A & B", L"Other"})
        channel->SetChannelId(Bstr(id));
    EXPECT_EQ(log.Count(LogLevel::Warning, L"Channel ID ignored. Already set!"), 1U);
    EXPECT_EQ(AskText(Face(channel), &IChannelConfiguration::GetChannelId), L"A & B");
    EXPECT_THAT(AskText(Face(channel), &IChannelConfiguration::GetParameterXML),
                IsSameXml(Parameters(L"CHANNEL_TAG", {}, L"A &amp; B")));
}

TEST_F(ChannelParameters, WhatTheFrameSetsGoesIntoTheDataSetUnderItsLock)
{
    {
        // The save request has to fall between lock and unlock; the sequence makes any other order
        // fail.
        const testing::InSequence inOrder;
        EXPECT_CALL(dtm->container, LockDataSet);
        EXPECT_CALL(dtm->notification, SignalSaveRequest).Times(AtLeast(1));
        EXPECT_CALL(dtm->container, UnlockDataSet);
    }
    EXPECT_CALL(dtm->notification, SignalError).Times(0);
    EXPECT_TRUE(Set(Parameters(L"TT-7", L"frameApplicationTag='Boiler'")));
    EXPECT_EQ(Stored(L"tag"), L"TT-7");
    EXPECT_EQ(Stored(L"frameApplicationTag"), L"Boiler");
    // Boiler is stored but doesn't show up here, because the channel's own document has no
    // frameApplicationTag to fill in.
    EXPECT_THAT(Get(), IsSameXml(Parameters(L"TT-7")));
}

TEST_F(ChannelParameters, ARefusedDocumentChangesNothingAndIsReported)
{
    // Each call sets a new expectation that takes precedence over the used-up one before it, so
    // every refusal must be signalled exactly once. The stored tag must still be the default, and
    // the data set must not be left locked.
    const auto expectRefused = [this](const std::wstring& document, const std::wstring& protocol = ProtocolId::Hart) {
        SCOPED_TRACE(testing::PrintToString(document));
        EXPECT_CALL(dtm->notification, SignalError(Eq(L"Channel parameters not accepted")));
        EXPECT_FALSE(Set(document, protocol));
        EXPECT_EQ(Stored(L"tag"), L"CHANNEL_TAG");
        EXPECT_FALSE(dtm->persistence.IsLocked());
    };
    expectRefused(L"<open");
    expectRefused(Parameters(L"T/1"));
    // The ID is compared with its case: "slot 1" is not "Slot 1".
    expectRefused(Parameters(L"T", {}, L"slot 1"));
    expectRefused(Parameters(L"T", L"protectedByChannelAssignment='maybe'"));
    // Longer than a text of the data set, which could then not be saved at all.
    expectRefused(Parameters(std::wstring(524'288, L'T')));
    expectRefused(Parameters(L"T", L"frameApplicationTag='" + std::wstring(524'288, L'B') + L"'"));
    expectRefused(Parameters(L"T"), ProtocolId::ProfibusDpv1);
    // The callback gets the frame's text unchanged. This expectation takes one call and has to be
    // in place before the document it vetoes.
    EXPECT_CALL(callback, AcceptChannelParameters(Eq(L"Slot 1"), Eq(ProtocolId::Hart), Parameters(L"Vetoed")))
        .WillOnce(Return(false));
    expectRefused(Parameters(L"Vetoed"));
    EXPECT_CALL(dtm->container, LockDataSet).WillOnce(Return(false));
    expectRefused(Parameters(L"T"));
    // As when the frame releases the DTM from inside its lock.
    EXPECT_CALL(dtm->container, LockDataSet).WillOnce([this] {
        // The call was allowed on entry and becomes forbidden while the lock is being taken, so it
        // is refused only if the state is asked again afterwards.
        dtm->status.refusedCalls.insert(DtmCall::FdtChannel);
        return true;
    });
    expectRefused(Parameters(L"T"));
}

// A frame may write either namespace under any prefix, and bind the FDT's usual prefix to a namespace of its own.
TEST_F(ChannelParameters, ADocumentUnderAnotherPrefixIsReadByItsNamespace)
{
    const std::wstring types = L"'x-schema:FDTDataTypesSchema.xml'";
    // In the second case "fdt" is bound to a foreign namespace on the channel element. Its VENDOR
    // tag and its ID must be ignored, and the values under "f" must be taken.
    const std::pair<std::wstring, const wchar_t*> cases[] = {
        {L"<c:FDT xmlns:c='x-schema:FDTBasicChannelParameterSchema.xml' xmlns:fdt=" + types +
             L"><c:FDTChannelType/><c:FDTBasicChannel fdt:tag='TT-1' fdt:id='Slot 1'/></c:FDT>",
         L"TT-1"},
        {L"<FDT xmlns='x-schema:FDTBasicChannelParameterSchema.xml' xmlns:f=" + types +
             L"><FDTChannelType/><FDTBasicChannel xmlns:fdt='urn:vendor' fdt:tag='VENDOR' fdt:id='Other' f:tag='TT-2'"
             L" f:id='Slot 1'/></FDT>",
         L"TT-2"},
    };
    for (const auto& [document, tag] : cases) {
        SCOPED_TRACE(testing::PrintToString(document));
        EXPECT_TRUE(Set(document));
        EXPECT_EQ(Stored(L"tag"), tag);
    }

    const auto underF = [](const std::wstring& document) { return RenamePrefix(document, L"fdt", L"f"); };
    EXPECT_TRUE(Set(underF(Parameters(L"TT-7"))));
    EXPECT_EQ(Stored(L"tag"), L"TT-7");
    EXPECT_CALL(dtm->notification, SignalError);
    EXPECT_FALSE(Set(underF(Parameters(L"T", {}, L"slot 1"))));

    // The DTM's own document is checked for its tag too, but its ID doesn't count: the next one
    // says "Ignored" and is accepted, then reads back with "Slot 1" and the prefix it was written
    // with.
    EXPECT_EQ(channel->SetParameterXML(Bstr(underF(Parameters(L"T/1")))), static_cast<HRESULT>(0x8004020E));
    EXPECT_EQ(channel->SetParameterXML(Bstr(underF(Parameters(L"U", {}, L"Ignored")))), S_OK);
    EXPECT_THAT(AskText(Face(channel), &IChannelConfiguration::GetParameterXML), IsSameXml(underF(Parameters(L"U"))));
}

TEST_F(ChannelParameters, TheDeviceMayAnswerInTheChannelsPlace)
{
    // The first answer reaches the frame as it stands; the second isn't XML and becomes an empty
    // text.
    EXPECT_CALL(callback, QueryChannelParameters(Eq(L"Slot 1"), Eq(ProtocolId::Hart)))
        .WillOnce(Return(L"<Own/>"))
        .WillOnce(Return(L"unsupported"));
    EXPECT_EQ(Get(), L"<Own/>");
    EXPECT_EQ(Get(), L"");
}

TEST_F(ChannelParameters, TheDtmsOwnDocumentServesOnlyItsProtocols)
{
    // The empty frameApplicationTag makes room for the frame's value, so Boiler appears in the
    // answer further down.
    EXPECT_EQ(channel->SetParameterXML(Bstr(Parameters(L"T", L"frameApplicationTag=''", L"Ignored"))), S_OK);
    for (const std::wstring& refused : {Parameters(L"T/1"), Parameters(L"U", L"protectedByChannelAssignment='maybe'")})
        EXPECT_EQ(channel->SetParameterXML(Bstr(refused)), static_cast<HRESULT>(0x8004020E));
    EXPECT_TRUE(Set(Parameters(L"T", L"frameApplicationTag='Boiler'")));
    EXPECT_THAT(Get(), IsSameXml(Parameters(L"T", L"frameApplicationTag='Boiler'")));

    const LogCapture log;
    // For a protocol outside the channel's own, the answer comes without the frame's tag, and a
    // warning names the protocol.
    EXPECT_THAT(Get(ProtocolId::ProfibusDpv1), IsSameXml(Parameters(L"T")));
    EXPECT_EQ(log.Count(LogLevel::Warning, ProtocolId::ProfibusDpv1), 1U);
}

TEST_F(ChannelParameters, ProtectionKeepsOutOnlyTheDtmsOwnDocuments)
{
    const std::wstring protecting = Parameters(L"T", L"protectedByChannelAssignment='true'");
    EXPECT_FALSE(IsProtected());
    EXPECT_EQ(channel->SetParameterXML(Bstr(protecting)), S_OK);
    EXPECT_TRUE(IsProtected());
    EXPECT_EQ(Stored(L"protectedByChannelAssignment"), L"1");
    // Once protected, the channel refuses a further document from the DTM, even a valid one.
    EXPECT_EQ(channel->SetParameterXML(Bstr(Parameters(L"U"))), static_cast<HRESULT>(0x80040241));

    // The frame may still write, and a document without the protection attribute doesn't lift the
    // protection.
    EXPECT_TRUE(Set(Parameters(L"V")));
    EXPECT_TRUE(IsProtected());
    // The tag setter bypasses the protection as well as the check of the tag: a slash is refused
    // inside a document but kept here.
    channel->SetChannelTag(Bstr(L"W/1"));
    EXPECT_EQ(AskText(Face(channel), &IChannelConfiguration::GetChannelTag), L"W/1");

    // This channel is made with the helper's default options instead of the fixture's flags. It
    // accepts the same document but doesn't become protected.
    channel = dtm->HartChannel();
    EXPECT_EQ(channel->SetParameterXML(Bstr(protecting)), S_OK);
    EXPECT_FALSE(IsProtected());
}

} // namespace
