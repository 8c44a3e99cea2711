/*
 * Checks the document in which a DTM describes itself, with its versions, schema paths and device
 * types. Each test starts from the built-in template that SetUp loads, changes it through the
 * document or a device type taken from it, and reads back values or the whole XML. The status
 * object is asked for the FDT version at the time of a call, so a test can switch the frame's
 * version halfway.
 */
#include "dtmbaselibrary/documents/DTMInformationDocument.h"

#include "tests/support/contracts/FakeDTMStatus.h"
#include "tests/support/foundation/Matchers.h"
#include "tests/support/foundation/TempFolder.h"

using namespace testing;

namespace {

CDeviceType DeviceType(const std::wstring& id, const std::wstring& name)
{
    return CDeviceType(L"<fdt:DtmDeviceType xmlns:fdt='x-schema:FDTDataTypesSchema.xml' dtmDevTypeID='" + id +
                       L"'><fdt:VersionInformation name='" + name + L"'/></fdt:DtmDeviceType>");
}

class InformationDocument : public Test {
protected:
    void SetUp() override { document.LoadTemplate(); }

    // Must stand before the document, which is constructed with a reference to it.
    FakeDTMStatus status;
    CDTMInformationDocument document{status};
};

TEST_F(InformationDocument, HoldsWhatADeviceFillsIn)
{
    document.SetVersionInfo(L"DTM", L"Maker", L"1.0", L"2012-03-04");
    document.AddSchemaPath(L"A", L"a");
    document.AddSchemaPath(L"B", L"b & c");
    // The template brings one device type of its own. The object handed out still works on the
    // document, so what is set on it below appears in GetXML.
    std::optional<CDeviceType> type = document.GetDeviceType(0);
    ASSERT_TRUE(type);
    type->SetVersionInfo(L"Head", L"Vendor", L"2.0", L"2013-01-01");
    type->AddBusCategory(L"id", L"HART", CommunicationType::Supported);

    EXPECT_THAT(document.GetXML(), HasText(L"<?xml-stylesheet type=\"text/xsl\" href=\"DTMStyleSheet.xsl\"?>"));
    // B was added after A but stands first, so a new schema path goes to the front. The FDT
    // version 1.2 and the language 1033 are not set here and come from the template.
    EXPECT_THAT(document.GetXML(), IsSameXml(LR"(
        <FDT xmlns='x-schema:DTMInformationSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><DtmInfo>
          <FDTVersion major='1' minor='2'/>
          <fdt:VersionInformation name='DTM' vendor='Maker' version='1.0' date='2012-03-04'/>
          <DtmSchemaPaths>
            <DtmSchemaPath fdt:busCategory='B' fdt:path='b &amp; c'/>
            <DtmSchemaPath fdt:busCategory='A' fdt:path='a'/>
          </DtmSchemaPaths>
          <DtmDeviceTypes><fdt:DtmDeviceType>
            <fdt:VersionInformation name='Head' vendor='Vendor' version='2.0' date='2013-01-01'/>
            <fdt:SupportedLanguages><fdt:LanguageId languageId='1033'/></fdt:SupportedLanguages>
            <fdt:BusCategories><fdt:BusCategory busCategory='id' busCategoryName='HART'>
              <fdt:CommunicationTypeEntry communicationType='supported'/>
            </fdt:BusCategory></fdt:BusCategories>
          </fdt:DtmDeviceType></DtmDeviceTypes>
        </DtmInfo></FDT>)"));
}

TEST_F(InformationDocument, HasReleaseAndBuildOnlyForAnFdt121Frame)
{
    document.SetFdtVersion({3, 4, 5, 6});
    // For an older frame only major and minor are written, and the other two parts read back as 0.
    EXPECT_THAT(ValuesAt(document.GetXML(), L"//FDTVersion/@*"), ElementsAre(L"3", L"4"));
    EXPECT_EQ(document.GetFdtVersion(), (SchemaVersion{3, 4, 0, 0}));

    status.fdtVersion = FdtVersion::Fdt121;
    // The document still has two parts, but for FDT 1.2.1 the missing ones are an error and no
    // longer 0. Setting the version again writes all four.
    EXPECT_THAT([&] { document.GetFdtVersion(); }, ThrowsCode(ErrorCode::StandardException, L"Input is empty"));
    document.SetFdtVersion({3, 4, 5, 6});
    EXPECT_EQ(document.GetFdtVersion(), (SchemaVersion{3, 4, 5, 6}));
}

TEST_F(InformationDocument, FindsAnAddedDeviceTypeByIdAndName)
{
    // The template holds a single type, so index 1 is past the end and gives an empty result, not
    // an exception.
    EXPECT_FALSE(document.GetDeviceType(1));
    document.AddDeviceType(DeviceType(L"id", L"Head"));

    EXPECT_EQ(document.GetDeviceTypeCount(), 2U);
    // The default stands in for a missing type, so a failure shows up as a wrong name and does not
    // end the test.
    EXPECT_EQ(document.GetDeviceType(1).value_or(CDeviceType()).GetVerInfo_Name(), L"Head");
    EXPECT_TRUE(document.ContainsDeviceType(DeviceType(L"id", L"Head")));
    // Id and name must both match.
    EXPECT_FALSE(document.ContainsDeviceType(DeviceType(L"id", L"Other")));
    EXPECT_FALSE(document.ContainsDeviceType(DeviceType(L"other", L"Head")));
}

TEST_F(InformationDocument, TranslatesATemplate)
{
    // Text in braces is a key to translate; here the result is the key without its braces.
    document.LoadTemplate(L"<FDT name='{text}'/>");
    EXPECT_THAT(document.GetXML(), IsSameXml(L"<FDT name='text'/>"));
    // The temporary folder lives until the end of this statement, so the file exists while it is
    // being loaded.
    document.LoadTemplateFromFile(TempFolder().Write(L"information.xml", "<FDT name='{file}'/>"));
    EXPECT_THAT(document.GetXML(), IsSameXml(L"<FDT name='file'/>"));
}

TEST_F(InformationDocument, ABrokenTemplateLeavesNoDocument)
{
    EXPECT_THAT([&] { document.LoadTemplate(L"<FDT"); }, ThrowsCode(ErrorCode::InvalidXmlFormat));
    // The failed load has also discarded the template from SetUp. Reading then reports
    // NotInitialized, whereas adding a schema path reports ComException, so a caller cannot rely
    // on one code for both.
    EXPECT_THAT([&] { document.GetXML(); }, ThrowsCode(ErrorCode::NotInitialized));
    EXPECT_THAT([&] { document.AddSchemaPath(L"A", L"a"); }, ThrowsCode(ErrorCode::ComException));
}

} // namespace
