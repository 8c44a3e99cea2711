/*
 * Runs FDT documents through CXMLTagFilter_1_2 and compares the result with the expected XML.
 * Input and expected output come from one marked text: Before keeps what is to be removed and
 * drops what is to be added, After does the reverse, and both wrap the rest in the same FDT root.
 * The tests also count log records, since the filter reports its edits and its failed steps there.
 */
#include "dtmbaselibrary/documents/XMLTagFilter.h"

#include "tests/support/contracts/FakeDTMStatus.h"
#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"

#include <regex>

using namespace testing;

namespace {

// In a marked text, [this] is to be removed and {this} is to be added.
std::wstring Resolve(const std::wstring& marked, const wchar_t* marks)
{
    // The text continues the start tag of the root, so it begins with the root's attributes, if
    // there are some, and must itself supply the bracket that closes the tag.
    return L"<FDT xmlns='x-schema:Any.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml' "
           L"xmlns:appId='x-schema:FDTApplicationIdSchema.xml' " +
           std::regex_replace(marked, std::wregex(marks), L"") + L"</FDT>";
}

std::wstring Before(const std::wstring& marked)
{
    // [Standard]Function {label='x'} gives StandardFunction here and Function label='x' in After.
    // A pattern stops at the next closing mark, so marks of one kind cannot be nested.
    return Resolve(marked, LR"(\{[^}]*\}|\[|\])");
}

std::wstring After(const std::wstring& marked)
{
    return Resolve(marked, LR"(\[[^\]]*\]|\{|\})");
}

// As a frame may write it.
std::wstring UnderOtherPrefixes(const std::wstring& text)
{
    return RenamePrefix(RenamePrefix(text, L"fdt", L"f"), L"appId", L"a");
}

// What is removed depends on the parent. The first BusInformation of DtmDevice keeps
// MasterSlaveBus and loses SlaveAddress, while the one in Module keeps SlaveAddress, its only
// child. The second BusInformation of DtmDevice is dropped whole. StringData stays directly in
// DtmVariable but goes from the ranges, which leaves UpperRange empty.
constexpr wchar_t ParameterMarks[] = LR"([fdt:modifiedInDevice='1'] fdt:storageState='transient'>
        <fdt:DtmDeviceType [dtmDevTypeID='id']/>
        <DtmDevice>
          <fdt:ChannelReference idref='1'>[<fdt:ChannelInformation/>]</fdt:ChannelReference>
          <fdt:ChannelReference idref='2'>[<fdt:ChannelInformation/>]</fdt:ChannelReference>
          <BusInformation [fdt:busCategory='id']>
            [<fdt:BusRedundancy/>] <MasterSlaveBus/> [<SlaveAddress/> <UserDefinedBus/>]
          </BusInformation>
          [<BusInformation/>]
          <Module><BusInformation [fdt:busCategory='id']><SlaveAddress/></BusInformation></Module>
          <fdt:DtmVariable>
            [<fdt:SemanticInformation/> <fdt:LowerRawValue/> <fdt:UpperRawValue/>] <fdt:StringData/>
            <fdt:LowerRange>[<fdt:StringData/> <fdt:TimeData/>] <fdt:NumberData/></fdt:LowerRange>
            <fdt:UpperRange>[<fdt:StringData/> <fdt:TimeData/>]</fdt:UpperRange>
          </fdt:DtmVariable>
        </DtmDevice>)";

// Each device type ends with one DeviceIcon: the first type keeps path='2', although an icon
// without a path stands before it, and the second keeps path='1' without its deviceGraphicState.
// The value of classificationId matters too: remoteIO is removed and flow stays.
constexpr wchar_t InformationMarks[] = LR"(>
        <FDTVersion major='1' minor='2' [release='1' build='0']/>
        [<DtmSchemaPaths><DtmSchemaPath/></DtmSchemaPaths>]
        <DtmDeviceTypes>
          <fdt:DtmDeviceType deviceTypeInformation='kept'
              [deviceTypeInformationPath='p' classificationId='remoteIO' dtmDevTypeID='id' dtmDevTypeIDVersion='1']>
            <fdt:BusCategories><fdt:BusCategory>[<fdt:PhysicalLayer/>]</fdt:BusCategory></fdt:BusCategories>
            [<fdt:DeviceIcon deviceGraphicState='oem'/>] <fdt:DeviceIcon path='2'/> [<fdt:DeviceIcon path='3'/>]
            [<fdt:DtmDocuments/> <fdt:DeviceBitmap/> <fdt:DeviceBitmap/> <fdt:ClassificationIds/> <fdt:DataSetFormats/>]
            [<fdt:DeviceTypeVariants><fdt:DeviceTypeVariant/></fdt:DeviceTypeVariants>]
          </fdt:DtmDeviceType>
          <fdt:DtmDeviceType classificationId='flow'>
            <fdt:DeviceIcon [deviceGraphicState='oem'] path='1'/> [<fdt:DeviceIcon deviceGraphicState='device'/>]
            [<fdt:DeviceTypeVariant/>]
          </fdt:DtmDeviceType>
        </DtmDeviceTypes>)";

// The applicationId of a renamed element moves into its label, whereas fdtDiagnosis keeps its
// StandardFunction. Attributes change with the element: printableStandardFunction becomes
// printable. A group is judged by its own id, so StandardFunctions becomes Functions although a
// StandardFunction remains inside it, and the group without an id keeps its name.
constexpr wchar_t FunctionsMarks[] = LR"([defaultFunctionId='1']>
        <Functions [moduleId='1']>
          <[Standard]Functions [moduleId='2'] fdt:name='group' {label='fdtIdentify'}>
            [<appId:ApplicationId applicationId='fdtIdentify'/>]
            <[Standard]Function printable[StandardFunction]='1' resizable[StandardFunction]='0' {label='fdtMainOperation'}>
              <Status enabled='1'/> [<appId:ApplicationId applicationId='fdtMainOperation'/>]
            </[Standard]Function>
            <StandardFunction printableStandardFunction='1'>
              <appId:ApplicationId applicationId='fdtDiagnosis'/>
            </StandardFunction>
          </[Standard]Functions>
          <StandardFunctions [moduleId='3']/>
          <[Standard]Function {label='fdtNetworkManagement'}>
            [<appId:ApplicationId applicationId='fdtNetworkManagement'/>]
          </[Standard]Function>
          <Function><appId:FDTApplicationIds>
            [<appId:ApplicationId applicationId='fdtCalibration'/>] <appId:ApplicationId applicationId='fdtDiagnosis'/>
          </appId:FDTApplicationIds></Function>
        </Functions>)";

// status must stand before filter, which is built from it, because members are initialised in the
// order of their declaration.
class TagFilter : public Test {
protected:
    FakeDTMStatus status;
    CXMLTagFilter_1_2 filter{status};
    LogCapture log;
};

TEST_F(TagFilter, StripsTheParameterDocument)
{
    EXPECT_THAT(filter.FilterParameterDocument(Before(ParameterMarks)), IsSameXml(After(ParameterMarks)));

    EXPECT_EQ(
        log.Count(LogLevel::Info, LR"(Removed attribute "fdt:modifiedInDevice" from node "FDT" in ParameterDocument)"),
        1U);
    EXPECT_EQ(log.Count(LogLevel::Info, LR"("dtmDevTypeID" from node "fdt:DtmDeviceType" in fdt:DtmDeviceType)"), 1U);
    EXPECT_EQ(log.Count(LogLevel::Warning, LR"(Removed element "BusInformation" from ParameterDocument)"), 1U);
    EXPECT_THAT(log.Records(LogLevel::Warning), AllOf(SizeIs(3), Each(Field(&LogRecord::source, status.tag))));
    EXPECT_THAT(log.Records(LogLevel::Error), IsEmpty());
}

TEST_F(TagFilter, StripsEveryDeviceTypeOfTheInformationDocument)
{
    EXPECT_THAT(filter.FilterInformationDocument(Before(InformationMarks)), IsSameXml(After(InformationMarks)));
    EXPECT_THAT(log.Records(LogLevel::Error), IsEmpty());
}

TEST_F(TagFilter, TurnsTheStandardFunctionsThatFdt12LacksIntoPlainOnes)
{
    EXPECT_THAT(filter.FilterFunctionsDocument(Before(FunctionsMarks)), IsSameXml(After(FunctionsMarks)));
    EXPECT_EQ(
        log.Count(LogLevel::Warning, LR"(Replaced element "StandardFunction" with "Function" from FunctionsDocument)"),
        2U);
    EXPECT_THAT(log.Records(LogLevel::Error), IsEmpty());
}

TEST_F(TagFilter, FindsWhatItStripsByItsNamespaceUnderAnyPrefix)
{
    using Filter = std::wstring (CXMLTagFilterBase::*)(const std::wstring&) const;
    const std::pair<const wchar_t*, Filter> documents[] = {
        {ParameterMarks, &CXMLTagFilterBase::FilterParameterDocument},
        {InformationMarks, &CXMLTagFilterBase::FilterInformationDocument},
        {FunctionsMarks, &CXMLTagFilterBase::FilterFunctionsDocument},
    };
    for (const auto& [marked, filterDocument] : documents) {
        // Both sides get the prefixes f and a, so a filter that looked for the literal fdt: or
        // appId: would leave the marked parts in and fail here.
        EXPECT_THAT((filter.*filterDocument)(UnderOtherPrefixes(Before(marked))),
                    IsSameXml(UnderOtherPrefixes(After(marked))));
    }
    EXPECT_THAT(log.Records(LogLevel::Error), IsEmpty());
}

TEST_F(TagFilter, GoesOnAfterAnEditThatFails)
{
    // The text has no FDTVersion, the element that loses release and build in the full document.
    // Two errors are logged, and the device type is edited all the same.
    const std::wstring withoutVersion = L"><DtmDeviceTypes><fdt:DtmDeviceType [dtmDevTypeID='id']/></DtmDeviceTypes>";
    EXPECT_THAT(filter.FilterInformationDocument(Before(withoutVersion)), IsSameXml(After(withoutVersion)));
    EXPECT_EQ(log.Count(LogLevel::Error, L"Invalid function argument"), 2U);
}

TEST_F(TagFilter, ReturnsATextThatDoesNotLoadAsItWas)
{
    EXPECT_EQ(filter.FilterParameterDocument(L"<FDT"), L"<FDT");
    EXPECT_EQ(log.Count(LogLevel::Error, L"Invalid XML format"), 1U);
}

} // namespace
