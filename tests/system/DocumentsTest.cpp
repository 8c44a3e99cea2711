#include "platform/xml/Document.h"
#include "testbench/plant/Plant.h"
#include "tests/support/foundation/Matchers.h"
#include "tests/support/foundation/TempFolder.h"
#include "tests/system/TestDeviceFixture.h"

using namespace testbench;
using namespace testbench::test_device;
using namespace testing;

namespace {

using Documents = TestDeviceFixture;

constexpr wchar_t NotAccepted[] = L"The parameter document was not accepted";

size_t DeviceTypesIn(const std::wstring& parameters)
{
    return xml::Document::Parse(parameters).SelectAll(L"//*[local-name()='DtmDeviceType']").size();
}

// Started with the device type of its own information, which the frame hands over under a prefix of its own.
void StartUnderAnotherPrefix(Dtm& dtm)
{
    ASSERT_EQ(dtm.InitNewDataSet(), S_OK);
    ASSERT_TRUE(dtm.Environment());
    ASSERT_TRUE(dtm.InitNew(RenamePrefix(DeviceTypeDocument(dtm.Information()), L"fdt", L"f")));
    ASSERT_TRUE(dtm.Config());
}

TEST_F(Documents, AcceptedParametersAreSavedWhileTheDataSetIsLocked)
{
    Start();
    std::vector<Call> calls;
    for (const Call call : {Call::LockDataSet, Call::SaveRequest, Call::UnlockDataSet}) {
        frame.OnCall(call, [&, call](const FrameCall&) {
            calls.push_back(call);
            if (call == Call::SaveRequest)
                dtm.Save();
        });
    }

    EXPECT_TRUE(dtm.SetParameters(ParametersWithTag(L"{Language}")));

    EXPECT_THAT(calls, ElementsAre(Call::LockDataSet, Call::SaveRequest, Call::UnlockDataSet));
    EXPECT_EQ(Tag(), L"{Language}") << "The frame's text is not a key to translate";
    EXPECT_EQ(ValueOf(dtm.Parameters(), L"//DtmDevice/@fdt:tag"), L"{Language}");
    EXPECT_EQ(ValueOf(dtm.Status(), L"//@dataSetState"), L"validModified");
    frame.Behave();
}

TEST_F(Documents, RefusedParametersChangeNothingAndLeaveNoLock)
{
    struct Case {
        const char* name;
        std::wstring document;
        std::function<void()> arrange;
        std::vector<std::wstring> messages;
    };
    Start();
    const std::wstring good = ParametersWithTag(L"new");
    const Case cases[] = {
        {"not XML", L"<FDT", [] {}, {L"Invalid XML format", NotAccepted}},
        {"empty", L"", [] {}, {L"Invalid XML format", NotAccepted}},
        {"other namespace", L"<FDT xmlns='x-schema:Other.xml'/>", [] {}, {L"Invalid XML format", NotAccepted}},
        {"device refuses", good, [&] { dtm.SetItem(RefuseItem, L"SetParameterDocument"); }, {}},
        {"device fails",
         good,
         [&] { dtm.SetItem(ThrowItem, L"SetParameterDocument"); },
         {L"Catched standard C++ exception", NotAccepted}},
        {"schema refuses",
         good,
         [&] { dtm.SetItem(SchemasRefuseItem, L"//DtmDevice"); },
         {L"Invalid XML format", NotAccepted}},
    };
    for (const auto& [name, document, arrange, messages] : cases) {
        SCOPED_TRACE(name);
        frame.ClearCalls();
        arrange();

        EXPECT_FALSE(dtm.SetParameters(document));

        EXPECT_EQ(frame.ErrorMessages(), messages);
        EXPECT_THAT(log.TakeErrors(), SizeIs(messages.empty() ? 0 : 1));
        EXPECT_EQ(frame.Count(Call::LockDataSet), frame.Count(Call::UnlockDataSet));
        EXPECT_EQ(Tag(), TypeName);
        EXPECT_FALSE(dtm.IsDirty());
    }
}

TEST_F(Documents, AnObserverMayNotSetParameters)
{
    Start(UserLevel::Observer);

    EXPECT_FALSE(dtm.SetParameters(ParametersWithTag(L"new")));

    EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"Permission not granted due to user level", NotAccepted));
    EXPECT_EQ(frame.Count(Call::LockDataSet), 0U);
}

TEST_F(Documents, ParametersAreSilentlyRefusedWithoutTheLock)
{
    Start();
    const std::wstring document = ParametersWithTag(L"new");

    frame.Refuse(Call::LockDataSet);
    EXPECT_FALSE(dtm.SetParameters(document));
    frame.Behave();
    dtm.As<IFdtEvents>()->OnLockDataSet(nullptr, nullptr);
    EXPECT_FALSE(dtm.SetParameters(document));
    EXPECT_THAT(frame.ErrorMessages(), IsEmpty());
    EXPECT_EQ(Tag(), TypeName);

    EXPECT_FALSE(Ask(Object(), &IFdtEvents::OnUnlockDataSet, L"", L"")) << "Its result is always false";
    EXPECT_TRUE(dtm.SetParameters(document));
}

TEST_F(Documents, OnlyAnFdt12FrameWhoseSchemasRefuseThemGetsThemFiltered)
{
    struct Case {
        std::wstring newIn121;
        std::function<std::wstring(const Dtm&)> get;
    };
    const Case cases[] = {
        {L"//@dtmDevTypeID", &Dtm::Information},
        {L"//@dtmDevTypeID", &Dtm::Parameters},
        {L"//StandardFunction", [](const Dtm& device) { return device.Functions(); }},
    };
    Frame oldFrame(FdtVersion::Fdt12);
    Dtm old(oldFrame, ProgId);
    old.StartNew();
    Start();
    for (const auto& [query, get] : cases) {
        SCOPED_TRACE(PrintToString(query));
        const auto holdsIt = [&](const Dtm& device) { return bool(xml::Document::Parse(get(device)).Select(query)); };
        dtm.SetItem(SchemasRefuseItem, L"//Nothing");
        EXPECT_TRUE(holdsIt(old));

        dtm.SetItem(SchemasRefuseItem, query);
        EXPECT_FALSE(holdsIt(old));
        EXPECT_THAT(log.TakeErrors(), IsEmpty());
        EXPECT_TRUE(holdsIt(dtm));
        EXPECT_THAT(log.TakeErrors(), OneRecordWith("CDTMBase::_Get"));
    }
}

TEST_F(Documents, IdentificationNeedsAKnownTypeAndProtocolAndMissesItsSchemaAloud)
{
    const TempFolder schemas;
    frame.SetSchemaPath(schemas.Path());
    Start();
    const auto identify = [&](const std::wstring& protocol) {
        return AskText(Object(), &IDtmInformation2::GetDeviceIdentificationInformation,
                       DeviceTypeDocument(dtm.Information()), protocol);
    };

    EXPECT_EQ(identify(ProfibusProtocolId), L"");
    EXPECT_EQ(ValueOf(identify(HartProtocolId), L"//@protocol"), HartProtocolId);
    std::filesystem::create_directory(schemas.Path(HartProtocolId));
    EXPECT_NE(identify(HartProtocolId), L"");
    dtm.SetItem(RefuseItem, L"AcceptDeviceType");
    EXPECT_EQ(identify(HartProtocolId), L"");

    EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"Protocol is not supported", L"Protocol specific schema not found",
                                                   L"Device type not supported"));
    EXPECT_THAT(log.TakeErrors(), IsEmpty());
}

TEST_F(Documents, TheDataSetIsDirtyUntilASaveClearsItAndKnowsItsSize)
{
    dtm.StartNew();
    ULARGE_INTEGER size{};

    EXPECT_EQ(dtm.As<IPersistStreamInit>()->GetSizeMax(&size), S_OK);
    EXPECT_EQ(dtm.Save(false).size(), size.QuadPart);
    EXPECT_TRUE(dtm.IsDirty());
    dtm.Save(true);
    EXPECT_FALSE(dtm.IsDirty());
}

TEST(DocumentsUnderAnotherPrefix, TheDeviceTypeIsListedOnceHoweverOftenTheParametersAreAskedFor)
{
    for (const wchar_t* progId : {ProgId, prog_id::Ketlar, prog_id::Halvex}) {
        SCOPED_TRACE(PrintToString(progId));
        Frame frame;
        Dtm dtm(frame, progId);
        StartUnderAnotherPrefix(dtm);
        for (int call = 0; call < 3; ++call)
            EXPECT_EQ(DeviceTypesIn(dtm.Parameters()), 1U);

        Dtm loaded(frame, progId);
        loaded.StartFrom(dtm.Save());
        for (int call = 0; call < 3; ++call)
            EXPECT_EQ(DeviceTypesIn(loaded.Parameters()), 1U);
    }
}

class DocumentsForAnFdt12Frame : public TestDeviceFixture {
protected:
    DocumentsForAnFdt12Frame() : TestDeviceFixture(FdtVersion::Fdt12) {}
};

TEST_F(DocumentsForAnFdt12Frame, TheDeviceTypeUnderAnotherPrefixIsFiltered)
{
    StartUnderAnotherPrefix(dtm);
    dtm.SetItem(SchemasRefuseItem, L"//@dtmDevTypeID");

    const xml::Document parameters = xml::Document::Parse(dtm.Parameters());
    EXPECT_EQ(parameters.SelectAll(L"//*[local-name()='DtmDeviceType']").size(), 1U);
    EXPECT_FALSE(parameters.Select(L"//@dtmDevTypeID"));
}

} // namespace
