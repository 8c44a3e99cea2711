/*
 * Hands XML documents to DTMs through a simulated frame and checks what they take, refuse and give
 * back. Most tests alter a document that the DTM itself gave out, set it, and then compare the
 * tag, the dirty flag, the lock calls, the frame's error messages and the log. Faults are planted
 * in the test device with SetItem, which names a callback or an XPath query. TakeErrors empties
 * the log as it reads it, so where it stands decides which calls it covers. The parameterized
 * suites repeat the work for the modules of DtmModules, where long tags probe the limits of the
 * parser and of the data set.
 */
#include "platform/xml/Document.h"
#include "testbench/plant/Plant.h"
#include "tests/support/foundation/Matchers.h"
#include "tests/support/foundation/TempFolder.h"
#include "tests/system/TestDeviceFixture.h"

#include <chrono>

using namespace testbench;
using namespace testbench::test_device;
using namespace testing;

namespace {

using Documents = TestDeviceFixture;

// Where a refusal is reported to the frame, this comes last, after the message that gives the
// reason.
constexpr wchar_t NotAccepted[] = L"The parameter document was not accepted";

// A refusal takes a few milliseconds; taking the first document below took 32 s.
constexpr auto AtOnce = std::chrono::seconds(1);

// Each would change the tag that the frame's document gives: an entity that only an external definition could
// declare, and an internal entity that makes it 40 million characters long from 43 KB.
struct DocumentType {
    const char* name;
    // Inserted into the document as it stands, without a parser.
    std::wstring declaration;
    // Goes between the quotes of the tag attribute unescaped, so that a parser meets real entity
    // references there.
    std::wstring tag;
};

// The references alone take 3 x 10,000 = 30,000 characters; each stands for the 4,000 of the
// entity, which gives 4,000 x 10,000 = 40,000,000.
std::vector<DocumentType> DocumentTypes()
{
    std::wstring expanded;
    for (int count = 0; count < 10'000; ++count)
        expanded += L"&e;";
    return {{"external definition", L"<!DOCTYPE FDT SYSTEM 'x.dtd'>", L"&u;"},
            {"expanding entity", L"<!DOCTYPE FDT [<!ENTITY e '" + std::wstring(4'000, L'a') + L"'>]>", expanded}};
}

// After the XML declaration, where a document type belongs.
std::wstring WithDocumentType(std::wstring document, const std::wstring& declaration)
{
    // find gives the index of the question mark, so 2 more lands just behind the declaration: in
    // <?xml version="1.0"?> it finds 19 and inserts at 21. A document without a declaration gets
    // the type at its very start.
    const size_t end = document.starts_with(L"<?xml") ? document.find(L"?>") + 2 : 0;
    return document.insert(end, declaration);
}

// Works on the text and not on a parsed tree, so that entity references and tags of millions of
// characters go in exactly as given. The old tag must therefore be passed as it is written in the
// text. A miss fails the test but returns the document unchanged, and the test goes on.
std::wstring ReplaceTag(std::wstring document, const std::wstring& old, const std::wstring& tag)
{
    // The closing quote belongs to the search: without it, the old tag T1 would also be found at
    // the start of T10.
    const std::wstring attribute = L"tag=\"" + old + L'"';
    const size_t at = document.find(attribute);
    EXPECT_NE(at, document.npos);
    return at == document.npos ? document : document.replace(at, attribute.size(), L"tag=\"" + tag + L'"');
}

size_t DeviceTypesIn(const std::wstring& parameters)
{
    // local-name() ignores the prefix, so elements under fdt and under f are counted together.
    return xml::Document::Parse(parameters).SelectAll(L"//*[local-name()='DtmDeviceType']").size();
}

// Started with the device type of its own information, which the frame hands over under a prefix of its own.
void StartUnderAnotherPrefix(Dtm& dtm)
{
    // A failed ASSERT leaves just this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_EQ(dtm.InitNewDataSet(), S_OK);
    ASSERT_TRUE(dtm.Environment());
    // The type comes from the DTM's own information, so it is one that the device accepts, and the
    // prefix is all that differs.
    ASSERT_TRUE(dtm.InitNew(RenamePrefix(DeviceTypeDocument(dtm.Information()), L"fdt", L"f")));
    ASSERT_TRUE(dtm.Config());
}

TEST_F(Documents, AcceptedParametersAreSavedWhileTheDataSetIsLocked)
{
    Start();
    std::vector<Call> calls;
    for (const Call call : {Call::LockDataSet, Call::SaveRequest, Call::UnlockDataSet}) {
        // The handler copies call, since the loop variable is gone by the time the frame runs it,
        // but refers to calls, so that all three handlers fill one list in the order of the calls.
        frame.OnCall(call, [&, call](const FrameCall&) {
            calls.push_back(call);
            // The frame saves from within the request, so the DTM is entered again while
            // SetParameters is still running and the data set is locked.
            if (call == Call::SaveRequest)
                dtm.Save();
        });
    }

    EXPECT_TRUE(dtm.SetParameters(ParametersWithTag(L"{Language}")));

    EXPECT_THAT(calls, ElementsAre(Call::LockDataSet, Call::SaveRequest, Call::UnlockDataSet));
    EXPECT_EQ(Tag(), L"{Language}") << "The frame's text is not a key to translate";
    EXPECT_EQ(ValueOf(dtm.Parameters(), L"//DtmDevice/@fdt:tag"), L"{Language}");
    // Still modified, although the handler above has saved in the middle of the call.
    EXPECT_EQ(ValueOf(dtm.Status(), L"//@dataSetState"), L"validModified");
    // The handlers refer to a local of this test, while the frame belongs to the fixture and lives
    // on, so they must not run after the test body.
    frame.Behave();
}

TEST_F(Documents, RefusedParametersChangeNothingAndLeaveNoLock)
{
    struct Case {
        const char* name;
        std::wstring document;
        // Runs just before the call; it does nothing where the document itself is at fault.
        std::function<void()> arrange;
        // In the order in which the frame gets them. An empty list also means that nothing is
        // logged.
        std::vector<std::wstring> messages;
    };
    Start();
    const std::wstring good = ParametersWithTag(L"new");
    // Four million bytes, and more than ten million in the element's own text, through which the DTM's document takes
    // it in.
    std::wstring longPart = good;
    // In UTF-8 the character takes 3 bytes, so the part has 1,300,000 x 3 = 3,900,000, well below
    // the ten million that the parser takes in one attribute: the frame's document can be read,
    // and the refusal comes later.
    const std::wstring emptyPart = L"busMasterConfigurationPart=\"\"";
    // If the document had no empty part, find would give npos and replace would throw, so this row
    // cannot quietly run with an unchanged document.
    longPart.replace(longPart.find(emptyPart), emptyPart.size(),
                     L"busMasterConfigurationPart=\"" + std::wstring(1'300'000, L'\u4e2d') + L'"');
    const Case cases[] = {
        {"not XML", L"<FDT", [] {}, {L"Invalid XML format", NotAccepted}},
        {"empty", L"", [] {}, {L"Invalid XML format", NotAccepted}},
        {"other namespace", L"<FDT xmlns='x-schema:Other.xml'/>", [] {}, {L"Invalid XML format", NotAccepted}},
        {"bus information that it could not give back", longPart, [] {}, {L"Invalid XML format", NotAccepted}},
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
    // No row takes back what its arrange has set. The rows with a fault in the document come
    // first, and a new row has to reckon with the faults planted before it.
    for (const auto& [name, document, arrange, messages] : cases) {
        SCOPED_TRACE(name);
        // Makes the messages and the lock counts below those of this row alone.
        frame.ClearCalls();
        arrange();

        EXPECT_FALSE(dtm.SetParameters(document));

        EXPECT_EQ(frame.ErrorMessages(), messages);
        // A device that refuses by its own decision is no error and leaves no record; the other
        // refusals leave one.
        EXPECT_THAT(log.TakeErrors(), SizeIs(messages.empty() ? 0 : 1));
        // Compares the two counts instead of expecting none, as a refusal may come before the lock
        // is taken or after it.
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
    // None at all, not just as many as unlocks: the user level is checked before the lock is asked
    // for.
    EXPECT_EQ(frame.Count(Call::LockDataSet), 0U);
}

TEST_F(Documents, ParametersAreSilentlyRefusedWithoutTheLock)
{
    Start();
    const std::wstring document = ParametersWithTag(L"new");

    // The lock can be missing in two ways: here the frame refuses it, and below the DTM has been
    // told that somebody else holds it.
    frame.Refuse(Call::LockDataSet);
    EXPECT_FALSE(dtm.SetParameters(document));
    // The frame would grant the lock again from here on, so the second refusal can come from the
    // notification alone.
    frame.Behave();
    dtm.As<IFdtEvents>()->OnLockDataSet(nullptr, nullptr);
    EXPECT_FALSE(dtm.SetParameters(document));
    EXPECT_THAT(frame.ErrorMessages(), IsEmpty());
    EXPECT_EQ(Tag(), TypeName);

    // Called for its effect, which the next line proves: once the lock is reported as gone, the
    // same document is taken.
    EXPECT_FALSE(Ask(Object(), &IFdtEvents::OnUnlockDataSet, L"", L"")) << "Its result is always false";
    EXPECT_TRUE(dtm.SetParameters(document));
}

TEST_F(Documents, OnlyAnFdt12FrameWhoseSchemasRefuseThemGetsThemFiltered)
{
    struct Case {
        // An XPath query for something that FDT 1.2.1 added to the document.
        std::wstring newIn121;
        std::function<std::wstring(const Dtm&)> get;
    };
    const Case cases[] = {
        {L"//@dtmDevTypeID", &Dtm::Information},
        {L"//@dtmDevTypeID", &Dtm::Parameters},
        {L"//StandardFunction", [](const Dtm& device) { return device.Functions(); }},
    };
    // Lives beside the fixture's frame and DTM, so that both versions are asked under the same
    // planted refusal.
    Frame oldFrame(FdtVersion::Fdt12);
    Dtm old(oldFrame, ProgId);
    old.StartNew();
    Start();
    for (const auto& [query, get] : cases) {
        SCOPED_TRACE(PrintToString(query));
        const auto holdsIt = [&](const Dtm& device) { return bool(xml::Document::Parse(get(device)).Select(query)); };
        // Matches nothing, so the schemas refuse nothing, and the query of the row before is
        // replaced. The old frame then gets the new part as well: its version alone does not cause
        // the filtering.
        dtm.SetItem(SchemasRefuseItem, L"//Nothing");
        EXPECT_TRUE(holdsIt(old));

        // Set through one DTM, but it takes effect in the other too.
        dtm.SetItem(SchemasRefuseItem, query);
        EXPECT_FALSE(holdsIt(old));
        EXPECT_THAT(log.TakeErrors(), IsEmpty());
        // The newer frame gets the document whole although the schemas refuse it, and the refusal
        // shows in the log instead. For the old frame it was filtered without a record.
        EXPECT_TRUE(holdsIt(dtm));
        EXPECT_THAT(log.TakeErrors(), OneRecordWith("CDTMBase::_Get"));
    }
}

TEST_F(Documents, ParametersThatCannotBeMadeAreAComErrorAndTheNextAreWhole)
{
    Start();
    const std::wstring good = dtm.Parameters();
    dtm.SetItem(ThrowItem, L"FillParameterDocument");

    com::Bstr parameters;
    // Calls the interface directly, because the HRESULT itself is checked here.
    EXPECT_TRUE(FAILED(dtm.As<IDtmParameter>()->GetParameters(com::Bstr(L"FDT"), parameters.Put())));
    EXPECT_EQ(com::ToString(parameters), L"");
    EXPECT_THAT(log.TakeErrors(), OneRecordWith("planted fault"));

    dtm.SetItem(ThrowItem, L"");
    // Equality with the first document shows that the filling that was broken off left nothing
    // behind.
    EXPECT_EQ(dtm.Parameters(), good);
}

TEST_F(Documents, IdentificationNeedsAKnownTypeAndProtocolAndMissesItsSchemaAloud)
{
    const TempFolder schemas;
    // The folder is still empty, so the schema folder of the protocol is missing at first.
    frame.SetSchemaPath(schemas.Path());
    Start();
    const auto identify = [&](const std::wstring& protocol) {
        return AskText(Object(), &IDtmInformation2::GetDeviceIdentificationInformation,
                       DeviceTypeDocument(dtm.Information()), protocol);
    };

    EXPECT_EQ(identify(ProfibusProtocolId), L"");
    EXPECT_EQ(ValueOf(identify(HartProtocolId), L"//@protocol"), HartProtocolId);
    // Now the schema folder exists. The next request is answered as before, but adds no message.
    std::filesystem::create_directory(schemas.Path(HartProtocolId));
    EXPECT_NE(identify(HartProtocolId), L"");
    // Planted after Start, which needs the device type to be accepted.
    dtm.SetItem(RefuseItem, L"AcceptDeviceType");
    EXPECT_EQ(identify(HartProtocolId), L"");

    // Three messages for four requests, in order: the unknown protocol, the missing schema, which
    // did not stop the answer, and the refused type. The request made with the folder in place has
    // none.
    EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"Protocol is not supported", L"Protocol specific schema not found",
                                                   L"Device type not supported"));
    EXPECT_THAT(log.TakeErrors(), IsEmpty());
}

TEST_F(Documents, TheDataSetIsDirtyUntilASaveClearsItAndKnowsItsSize)
{
    dtm.StartNew();
    ULARGE_INTEGER size{};

    EXPECT_EQ(dtm.As<IPersistStreamInit>()->GetSizeMax(&size), S_OK);
    // GetSizeMax has to give the exact length here, not just an upper bound. The argument false
    // leaves the dirty flag alone, as the next line checks.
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
        // Asked repeatedly because the DTM fills its document again from the one before: a type
        // that it failed to recognise under the other prefix would turn up as a second element in
        // a later answer.
        for (int call = 0; call < 3; ++call)
            EXPECT_EQ(DeviceTypesIn(dtm.Parameters()), 1U);

        // The same once more for a data set that has been through a save and a load.
        Dtm loaded(frame, progId);
        loaded.StartFrom(dtm.Save());
        for (int call = 0; call < 3; ++call)
            EXPECT_EQ(DeviceTypesIn(loaded.Parameters()), 1U);
    }
}

// A frame that names its schema folder, as every frame does, so that the parameters are validated against the cache.
class DocumentsWithADocumentType : public TestDeviceFixture {
protected:
    // The base class and the folder are complete when this body runs, so the frame is given the
    // path of a folder that exists.
    DocumentsWithADocumentType() { frame.SetSchemaPath(schemas.Path()); }

    TempFolder schemas;
};

TEST_F(DocumentsWithADocumentType, AreRefusedAtOnceAndChangeNothing)
{
    Start();
    for (const auto& [name, declaration, tag] : DocumentTypes()) {
        SCOPED_TRACE(name);
        frame.ClearCalls();

        // The time includes building the document, so the limit holds for that and the refusal
        // together.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(dtm.SetParameters(WithDocumentType(ParametersWithTag(tag), declaration)));
        EXPECT_LT(std::chrono::steady_clock::now() - start, AtOnce);

        EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"Invalid XML format", NotAccepted));
        // The record names the document type, so the refusal is not one for some other reason,
        // such as the undeclared entity.
        EXPECT_THAT(log.TakeErrors(), OneRecordWith("document type"));
        EXPECT_EQ(frame.Count(Call::LockDataSet), frame.Count(Call::UnlockDataSet));
        EXPECT_EQ(Tag(), TypeName);
        EXPECT_FALSE(dtm.IsDirty());
    }
    // Without this the rows above would prove little, as a DTM that refused any document would
    // pass them.
    EXPECT_TRUE(dtm.SetParameters(ParametersWithTag(L"new"))) << "The same document without a document type is taken";
}

TEST_F(DocumentsWithADocumentType, AreRefusedByAChannelAtOnceAndChangeNothing)
{
    Dtm halvex(frame, prog_id::Halvex);
    halvex.StartNew();
    // A new data set counts as modified. Saving it first lets the loop see whether a refused
    // document has made it dirty.
    halvex.Save();
    const com::Ptr<IFdtChannel> channel = halvex.Channel(1);
    const auto parameters = [&] {
        return AskText(channel.Get(), &IFdtChannel::GetChannelParameters, L"FDT", HartProtocolId);
    };
    const auto set = [&](const std::wstring& document) {
        return Ask(channel.Get(), &IFdtChannel::SetChannelParameters, L"FDT", HartProtocolId, document);
    };
    // Stays unchanged throughout: ReplaceTag works on a copy, so each attempt starts from what the
    // channel gave out at first.
    const std::wstring document = parameters();
    const std::wstring tag = ValueOf(document, L"//@fdt:tag");

    for (const auto& [name, declaration, hostile] : DocumentTypes()) {
        SCOPED_TRACE(name);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(set(WithDocumentType(ReplaceTag(document, tag, hostile), declaration)));
        EXPECT_LT(std::chrono::steady_clock::now() - start, AtOnce);
        // Asked from the channel afresh, so this sees its present state and not the document kept
        // above.
        EXPECT_EQ(ValueOf(parameters(), L"//@fdt:tag"), tag);
        EXPECT_FALSE(halvex.IsDirty());
    }
    EXPECT_TRUE(set(ReplaceTag(document, tag, L"new"))) << "The same document without a document type is taken";
    EXPECT_EQ(ValueOf(parameters(), L"//@fdt:tag"), L"new");
}

// The parser of the frame's document takes an attribute of ten million bytes, as each of these characters takes three.
// Each filling of the DTM's own document after the first starts from the one before, which holds it: after the frame's
// document, after the earlier one again, and after a load.
class EveryDtmsParameters : public TestWithParam<DtmModule> {
protected:
    // Declared before the frame and so destroyed after it. By then the DTMs, which are locals of
    // the test bodies, are gone too, and whatever still holds the DLL is a leftover.
    LeftoverCheck leftovers{{GetParam().Dll()}};
    Frame frame;
};

TEST_P(EveryDtmsParameters, GiveBackTheLongestTagThatTheParserTakesAsOftenAsAsked)
{
    // 3,333,333 x 3 = 9,999,999 bytes, one less than ten million.
    const std::wstring tag(3'333'333, L'\u4e2d');
    // Searches the text directly, so the answer does not depend on parsing so long an attribute
    // again. It also requires the characters to be written as themselves and not as references.
    const auto holdsTag = [&](const Dtm& dtm) {
        return dtm.Parameters().find(L"tag=\"" + tag + L'"') != std::wstring::npos;
    };
    Dtm dtm(frame, GetParam().progId);
    dtm.StartNew();
    const std::wstring earlier = dtm.Parameters();
    const std::wstring old = ValueOf(earlier, L"//DtmDevice/@fdt:tag");

    ASSERT_TRUE(dtm.SetParameters(ReplaceTag(earlier, old, tag)));
    EXPECT_TRUE(holdsTag(dtm));
    // Taken while the long tag is set, since the next step puts the earlier parameters back.
    const Bytes saved = dtm.Save();
    EXPECT_TRUE(dtm.SetParameters(earlier));
    EXPECT_EQ(ValueOf(dtm.Parameters(), L"//DtmDevice/@fdt:tag"), old);

    Dtm loaded(frame, GetParam().progId);
    loaded.StartFrom(saved);
    EXPECT_TRUE(holdsTag(loaded));
    EXPECT_TRUE(holdsTag(loaded));
    EXPECT_THAT(frame.ErrorMessages(), IsEmpty());
    loaded.SetParameters(earlier); // so that the frame can read the state in which it closes the DTM
}

INSTANTIATE_TEST_SUITE_P(, EveryDtmsParameters, ValuesIn(DtmModules), PrintToStringParamName());

// The test device's channels serve no protocol, and so take no parameters.
std::vector<DtmModule> DtmsWhoseChannelsTakeParameters()
{
    std::vector<DtmModule> modules;
    // Filtering the common list means that a module added there is tested here as well.
    std::ranges::copy_if(DtmModules, std::back_inserter(modules),
                         [](const DtmModule& module) { return module.name != TestDeviceModule.name; });
    return modules;
}

using EveryDtmsChannels = EveryDtmsParameters;

TEST_P(EveryDtmsChannels, TakeTheLongestTagThatTheDataSetHoldsAndRefuseALongerOne)
{
    Dtm dtm(frame, GetParam().progId);
    dtm.StartNew();
    const com::Ptr<IFdtChannel> channel = dtm.Channel(1);
    // The protocol differs between the DTMs, so the channel is asked for the one that it supports.
    const std::wstring protocol =
        ValueOf(AskText(channel.Get(), &IChannelConfiguration::GetSupportedProtocolsXML), L"//@busCategory");
    // Takes the DTM as an argument, so that the loaded one can be read in the same way as the
    // first.
    const auto parameters = [&](const Dtm& owner) {
        return AskText(owner.Channel(1).Get(), &IFdtChannel::GetChannelParameters, L"FDT", protocol);
    };
    const std::wstring document = parameters(dtm);
    const std::wstring old = ValueOf(document, L"//@fdt:tag");
    const auto set = [&](const std::wstring& tag) {
        return Ask(channel.Get(), &IFdtChannel::SetChannelParameters, L"FDT", protocol, ReplaceTag(document, old, tag));
    };
    // The last length that is taken: 524,287 characters pass, and one more, 524,288, is refused.
    const std::wstring longest(524'287, L'T');

    // The refusal is tried first, while the old tag is still there to show that nothing has
    // changed.
    EXPECT_FALSE(set(longest + L'T'));
    EXPECT_EQ(ValueOf(parameters(dtm), L"//@fdt:tag"), old);
    EXPECT_TRUE(set(longest));
    Dtm loaded(frame, GetParam().progId);
    loaded.StartFrom(dtm.Save());
    EXPECT_EQ(ValueOf(parameters(loaded), L"//@fdt:tag"), longest);
    // A single message, from the refusal; taking the longest tag, saving it and loading it add
    // none.
    EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"Channel parameters not accepted"));
}

// A tag that the frame gives a channel directly and that the data set could not hold is refused, so the DTM stays
// savable.
TEST_P(EveryDtmsChannels, RefuseATagOfTheFrameThatWouldKeepTheDataSetFromBeingSaved)
{
    Dtm dtm(frame, GetParam().progId);
    dtm.StartNew();
    const auto channel = Require<IChannelConfiguration>(dtm.Channel(1).Get());
    const std::wstring tag = AskText(channel.Get(), &IChannelConfiguration::GetChannelTag);

    // The first length that the document path refuses too, so both ways to set a tag keep the same
    // limit.
    EXPECT_EQ(channel->SetChannelTag(com::Bstr(std::wstring(524'288, L'T'))), E_FAIL);
    EXPECT_EQ(AskText(channel.Get(), &IChannelConfiguration::GetChannelTag), tag);
    // Declared outside the macro, which puts its statement in a block of its own, as the load
    // below needs the bytes.
    Bytes saved;
    ASSERT_NO_THROW(saved = dtm.Save());
    Dtm loaded(frame, GetParam().progId);
    loaded.StartFrom(saved);
    EXPECT_EQ(AskText(loaded.Channel(1).Get(), &IChannelConfiguration::GetChannelTag), tag);
}

// The alias gives these tests a suite name of their own with the same fixture, so they can run
// over a shorter list of modules.
INSTANTIATE_TEST_SUITE_P(, EveryDtmsChannels, ValuesIn(DtmsWhoseChannelsTakeParameters()), PrintToStringParamName());

class DocumentsForAnFdt12Frame : public TestDeviceFixture {
protected:
    DocumentsForAnFdt12Frame() : TestDeviceFixture(FdtVersion::Fdt12) {}
};

TEST_F(DocumentsForAnFdt12Frame, TheDeviceTypeUnderAnotherPrefixIsFiltered)
{
    StartUnderAnotherPrefix(dtm);
    // The attribute has no prefix, so the query matches it whatever prefix the element around it
    // has.
    dtm.SetItem(SchemasRefuseItem, L"//@dtmDevTypeID");

    const xml::Document parameters = xml::Document::Parse(dtm.Parameters());
    // The element itself stays; filtering takes away just the attribute that the schemas refuse.
    EXPECT_EQ(parameters.SelectAll(L"//*[local-name()='DtmDeviceType']").size(), 1U);
    EXPECT_FALSE(parameters.Select(L"//@dtmDevTypeID"));
}

} // namespace
