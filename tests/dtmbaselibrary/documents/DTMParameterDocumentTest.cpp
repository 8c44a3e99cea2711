/*
 * Checks both uses of CDTMParameterDocument: building the parameters of its own DTM, and reading
 * or editing a document that came from elsewhere. In the first, GetParameters fills the template
 * anew on each call from the status, the device type, the channels and the owner's callback, while
 * GetXML gives the text as it stands. In the second, a text is loaded through Initialize or
 * LoadFromXML, and the getters, setters and bus information calls work on it. Both must find FDT
 * parts by namespace, whatever their prefix.
 */
#include "dtmbaselibrary/documents/DTMParameterDocument.h"

#include "dtmbaselibrary/Profibus/MasterSlaveBusInfo.h"
#include "dtmbaselibrary/contracts/IDTMBaseCallback.h"
#include "dtmbaselibrary/documents/DeviceType.h"
#include "tests/dtmbaselibrary/documents/FakeChannels.h"
#include "tests/support/contracts/FakeDTMStatus.h"
#include "tests/support/foundation/Matchers.h"
#include "tests/support/foundation/TempFolder.h"

using namespace testing;

namespace {

// The attributes go into the root's start tag, after both namespaces are declared, so they may use
// the fdt prefix.
std::wstring Parameters(const std::wstring& children, const std::wstring& attributes = {})
{
    return L"<FDT xmlns='x-schema:DTMParameterSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml' " + attributes +
           L">" + children + L"</FDT>";
}

// The fixture is itself the owner: it supplies the tag and is called back during a fill to add the
// bus information.
class ParameterDocument : public Test, public IDTMBaseCallback {
protected:
    void SetUp() override
    {
        bus.SetBusAddress(5);
        // The document gets references and functions, not values, so a test can change the members
        // after SetUp and the next GetParameters shows it.
        document.Initialize({status, *this, deviceType, [this] { return modified; }, [this] { return channels; }});
    }

    std::wstring Callback_GetTag() const override { return tag; }
    void Callback_FillParameterDocument(CDTMParameterDocument& filled) override { filled.FillBusInformation(bus); }

    // The braces must survive, since a tag is not a text to translate, and the ampersand and
    // quotes must be escaped.
    std::wstring tag = L"{A} & 'B'";
    FakeDTMStatus status;
    CDeviceType deviceType{L"<fdt:DtmDeviceType xmlns:fdt='x-schema:FDTDataTypesSchema.xml' dtmDevTypeID='id'/>"};
    bool modified = false;
    com::Ptr<FakeChannels> channels = com::Make<FakeChannels>();
    CMasterSlaveBusInfo bus;
    CDTMParameterDocument document;
};

TEST_F(ParameterDocument, ShowsTheCurrentStateOfItsDtmEachTime)
{
    const auto content = [](const std::wstring& references, const std::wstring& address) {
        return L"<fdt:DtmDeviceType dtmDevTypeID='id'/><DtmDevice fdt:tag=\"{A} &amp; 'B'\">" + references +
               L"<BusInformation><MasterSlaveBus busAddress='" + address +
               L"' busMasterConfigurationPart=''/></BusInformation></DtmDevice>";
    };
    EXPECT_THAT(document.GetParameters(),
                IsSameXml(Parameters(content(L"", L"5"), L"fdt:storageState='persistent' fdt:dataSetState='default'")));

    // The modified flag turns the storage state from persistent to transient.
    modified = true;
    status.dataSetState = DataSetState::AllDataLoaded;
    status.fdtVersion = FdtVersion::Fdt121;
    status.modifiedInDevice = true;
    bus.SetBusAddress(6);
    channels->Add(L"one");
    const std::wstring second = document.GetParameters();
    EXPECT_THAT(
        second,
        IsSameXml(Parameters(
            content(L"<fdt:ChannelReferences><fdt:ChannelReference idref='one'/></fdt:ChannelReferences>", L"6"),
            L"fdt:storageState='transient' fdt:dataSetState='allDataLoaded' fdt:modifiedInDevice='1'")));
    // A fill with nothing changed gives the same text, so lists and elements are replaced and not
    // added a second time.
    EXPECT_EQ(document.GetParameters(), second);
}

TEST_F(ParameterDocument, KeepsWhatADeviceAddedToIt)
{
    // This is the document's own DOM: an element appended here is part of what GetParameters
    // returns, and later fills must neither drop nor repeat it.
    const xml::Document dom = document.GetDOMDocument();
    dom.Select(L"//DtmDevice").Append(dom.CreateElement(L"ExportedVariables", CDTMParameterDocument::Namespace));
    const std::wstring first = document.GetParameters();
    EXPECT_TRUE(document.HasExportedVariables());
    EXPECT_THAT(document.GetParameters(), IsSameXml(first));
}

TEST_F(ParameterDocument, AFailedStepIsTracedAndLeavesTheDocumentAsItWas)
{
    channels->Add(L"one");
    const std::wstring good = document.GetParameters();
    // The document refers to this member, so emptying it makes the next fill fail at the device
    // type, below the two calls that the trace also names.
    const CDeviceType bound = std::exchange(deviceType, CDeviceType());
    const auto trace = AllOf(HasText(L"::FillDeviceType"), HasText(L"::FillTemplate"), HasText(L"::GetParameters"));
    EXPECT_THAT([&] { document.GetParameters(); },
                AllOf(ThrowsCode(ErrorCode::NotInitialized),
                      Throws<CBaseException>(Property(&CBaseException::GetLocation, trace))));
    // The failed fill has left no half-written state, and once the device type is back the same
    // text comes out again.
    EXPECT_EQ(document.GetXML(), good);
    deviceType = bound;
    EXPECT_EQ(document.GetParameters(), good);
}

// A tag may come from a stored project or the parameter page as well as from a document that the parser read, and
// the parser refuses a text of more than ten million bytes. Each character here takes three.
TEST_F(ParameterDocument, GivesBackATagTooLongForTheParserAsOftenAsItIsAsked)
{
    // Searches the plain text, because a document this long could not be parsed to look for the
    // attribute.
    const auto holdsTag = [&](const std::wstring& parameters) {
        return parameters.find(L"fdt:tag=\"" + tag + L'"') != parameters.npos;
    };
    // 3,333,334 characters of three bytes make 10,000,002 bytes, just over the limit.
    tag = std::wstring(3'333'334, L'\u4e2d');
    // Repeated because a later call meets the long tag that an earlier one left in the document.
    for (int call = 0; call < 3; ++call) {
        std::wstring parameters;
        EXPECT_NO_THROW(parameters = document.GetParameters()) << call;
        EXPECT_TRUE(holdsTag(parameters)) << call;
    }

    // The document must also recover: a short tag replaces the long one and the result can be
    // parsed again.
    tag = L"short";
    EXPECT_THAT(ValuesAt(document.GetParameters(), L"//DtmDevice/@fdt:tag"), ElementsAre(L"short"));
}

TEST_F(ParameterDocument, WithoutOwnerIsNotFilled)
{
    // Without arguments the owner and its sources are dropped, so only the template's own empty
    // type, empty tag and default states remain.
    document.Initialize();
    EXPECT_THAT(document.GetParameters(),
                IsSameXml(Parameters(L"<fdt:DtmDeviceType/><DtmDevice fdt:tag=''/>",
                                     L"fdt:storageState='persistent' fdt:dataSetState='default'")));
    EXPECT_FALSE(document.IsModifiedInDevice());
    EXPECT_FALSE(document.HasExportedVariables());
}

TEST_F(ParameterDocument, ReadsADocumentFromTheFrame)
{
    document.Initialize(Parameters(L"<DtmDevice fdt:tag='T'><BusInformation><MasterSlaveBus busAddress='9' "
                                   L"busMasterConfigurationPart=''/></BusInformation><ExportedVariables/></DtmDevice>",
                                   L"fdt:dataSetState='invalidModified' fdt:modifiedInDevice='true'"));
    // The directions are easily confused: FillDocument reads from the document into the bus
    // object, and FillBusInformation writes the object into the document. The bus held 5 from
    // SetUp, so 9 can only come from the text.
    document.FillDocument(bus);
    EXPECT_EQ(bus.GetBusAddress(), 9);
    EXPECT_EQ(document.GetTag(), L"T");
    EXPECT_EQ(document.GetDataSetState(), DataSetState::InvalidModified);
    // The text says 'true' here, while the document itself writes '1'; both are understood.
    EXPECT_TRUE(document.IsModifiedInDevice());
    EXPECT_TRUE(document.HasExportedVariables());
}

// A frame or a child may bind the FDT namespace to a prefix of its own.
TEST_F(ParameterDocument, FindsTheFdtPartsOfAnotherDocumentUnderAnyPrefix)
{
    // Builds the same document with other values, so it serves as the input and later as the
    // expected result.
    const auto frames = [](const std::wstring& tag, const std::wstring& modified, const std::wstring& busInformation) {
        return L"<FDT xmlns='x-schema:DTMParameterSchema.xml' xmlns:f='x-schema:FDTDataTypesSchema.xml' "
               L"f:dataSetState='invalidModified' f:modifiedInDevice='" +
               modified + L"'><DtmDevice f:tag='" + tag + L"'><f:ChannelReferences/>" + busInformation +
               L"</DtmDevice></FDT>";
    };
    document.Initialize(frames(L"T", L"1",
                               L"<BusInformation><MasterSlaveBus busAddress='9' busMasterConfigurationPart='' "
                               L"f:readAccess='r'/></BusInformation>"));
    EXPECT_EQ(document.GetTag(), L"T");
    EXPECT_EQ(document.GetDataSetState(), DataSetState::InvalidModified);
    EXPECT_TRUE(document.IsModifiedInDevice());
    document.FillDocument(bus);
    EXPECT_EQ(bus.GetBusAddress(), 9);
    // The access right was read under the prefix f but is written under fdt, the bus object's own.
    EXPECT_THAT(bus.Write(), HasText(L"fdt:readAccess='r'"));

    bus.SetBusAddress(5);
    document.SetTag(L"U");
    document.SetModifiedInDevice(false);
    document.FillBusInformation(bus);
    // The setters must change the existing f attributes in place. A second attribute under fdt, or
    // a lost ChannelReferences element, would make the documents differ.
    EXPECT_THAT(document.GetXML(), IsSameXml(frames(L"U", L"0", bus.Write())));
}

TEST_F(ParameterDocument, IsFilledOnceFromPartsUnderAnyPrefix)
{
    deviceType = CDeviceType(L"<f:DtmDeviceType xmlns:f='x-schema:FDTDataTypesSchema.xml' dtmDevTypeID='id'/>");
    channels->Add(L"one",
                  {{1, L"<FDT xmlns:f='x-schema:FDTDataTypesSchema.xml'><f:BusCategory busCategory='A'/></FDT>"}});
    // The first call puts in parts that use the prefix f. The second has to recognise them as its
    // own and replace them, or the id and the category would appear twice.
    document.GetParameters();
    const std::wstring filled = document.GetParameters();
    // Asks for the local name because the element may keep its foreign prefix.
    EXPECT_THAT(ValuesAt(filled, L"//*[local-name()='DtmDeviceType']/@dtmDevTypeID"), ElementsAre(L"id"));
    EXPECT_THAT(ValuesAt(filled, L"//fdt:ChannelInformation//@busCategory"), ElementsAre(L"A"));
}

TEST_F(ParameterDocument, ChangesOnlyTheBusInformationOfAChild)
{
    const auto child = [](const std::wstring& busInformation) {
        return Parameters(L"<DtmDevice>\n <fdt:ChannelReferences/>\n " + busInformation +
                          L"\n <ExportedVariables name='{kept}'/>\n</DtmDevice>");
    };
    document.LoadFromXML(child(L"<BusInformation><SlaveAddress slaveAddress='1'/></BusInformation>"));
    document.FillBusInformation(bus);
    // The child has neither a tag nor a data set state, and these setters change only an attribute
    // that exists, so nothing is added. The braces in the exported variable stay too, as a loaded
    // text is not translated.
    document.SetTag(L"no such attribute");
    document.SetDataSetState(DataSetState::ValidModified);
    EXPECT_THAT(document.GetXML(), IsSameXml(child(bus.Write())));
}

TEST_F(ParameterDocument, TranslatesOnlyOurOwnTemplates)
{
    const std::string text = "<FDT xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><DtmDevice fdt:tag='{A}'/></FDT>";
    // The text is plain ASCII, so widening it character by character is enough. Given to
    // Initialize it keeps its braces, whereas the same text loaded as a template becomes "A".
    document.Initialize(std::wstring(text.begin(), text.end()));
    EXPECT_EQ(document.GetTag(), L"{A}");
    document.LoadTemplate(document.GetXML());
    EXPECT_EQ(document.GetTag(), L"A");
    document.LoadTemplateFromFile(TempFolder().Write(L"parameters.xml", text));
    EXPECT_EQ(document.GetTag(), L"A");
}

TEST_F(ParameterDocument, ARefusedTextLeavesNoDocumentNotEvenTheTemplate)
{
    EXPECT_THAT([&] { document.LoadFromXML(L""); }, ThrowsCode(ErrorCode::InvalidXmlFormat));
    // GetXML answers with an empty text when there is no document, while GetParameters throws. The
    // trace names the outer call first.
    EXPECT_EQ(document.GetXML(), L"");
    EXPECT_THAT([&] { document.GetParameters(); },
                AllOf(ThrowsCode(ErrorCode::NotInitialized),
                      ThrowsWithTrace(ElementsAre(L"CDTMParameterDocumentImpl::GetParameters",
                                                  L"CDTMParameterDocumentImpl::FillTemplate"))));
}

} // namespace
