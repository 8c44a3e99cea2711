/*
 * Builds fdt:DtmDeviceType markup from string pieces, feeds it to CDeviceType, and checks the
 * result through getters, the dirty flag or a comparison of whole XML. The small builders nest:
 * category text goes into a list, and the list goes into an element or a protocol document, so
 * input and expected output share one notation. Most tests start from Loaded, which yields an
 * object whose dirty flag is clear, so a later flag can be put down to the call under test.
 * Failures are told apart by error code or exception type, or by the log when a call reports a
 * problem without throwing.
 */
#include "dtmbaselibrary/documents/DeviceType.h"

#include "tests/support/contracts/FakeDTMStatus.h"
#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"
#include "tests/support/foundation/TempFolder.h"

using namespace testing;

namespace {

// Both arguments are pasted in unescaped, so callers pass well-formed markup and single-quoted
// attributes. Children can use the fdt prefix because it is declared here.
std::wstring Element(const std::wstring& children = {}, const std::wstring& attributes = {})
{
    return L"<fdt:DtmDeviceType xmlns:fdt='x-schema:FDTDataTypesSchema.xml' " + attributes + L">" + children +
           L"</fdt:DtmDeviceType>";
}

CDeviceType Loaded(const std::wstring& children = {}, const std::wstring& attributes = {})
{
    CDeviceType type;
    type.LoadFromXML(Element(children, attributes));
    return type;
}

// An empty list of types gives a category with no entry at all, which is a case of its own when
// protocols are extracted.
std::wstring Category(const std::wstring& id, std::initializer_list<const wchar_t*> types)
{
    std::wstring text = L"<fdt:BusCategory busCategory='" + id + L"'>";
    for (const std::wstring type : types)
        text += L"<fdt:CommunicationTypeEntry communicationType='" + type + L"'/>";
    return text + L"</fdt:BusCategory>";
}

std::wstring Categories(const std::wstring& categories)
{
    return L"<fdt:BusCategories>" + categories + L"</fdt:BusCategories>";
}

// The root belongs to the protocol schema through the default namespace, while the categories keep
// the fdt prefix and so stay in the data type schema.
std::wstring Protocols(const std::wstring& categories)
{
    return L"<FDT xmlns='x-schema:DTMProtocolsSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>" +
           Categories(categories) + L"</FDT>";
}

struct Edit {
    // Serves as a trace label for a failing run and is not compared with the name of the element
    // that gets added.
    const char* child;
    std::function<void(CDeviceType&)> apply;
};

// In the order of the schema.
const std::vector<Edit> EditsThatAddAChild = {
    {"version", [](CDeviceType& type) { type.SetVersionInfo(L"n", L"v", L"1", L""); }},
    {"category", [](CDeviceType& type) { type.AddBusCategory(L"id", L"", CommunicationType::Required); }},
    {"icon", [](CDeviceType& type) { type.AddDeviceIcon({}, L"i"); }},
    {"document", [](CDeviceType& type) { type.AddDtmDocument(DocumentClassification::Help, 0, {}); }},
    {"bitmap", [](CDeviceType& type) { type.AddDeviceBitmap({}, L"b"); }},
    {"format", [](CDeviceType& type) { type.AddCurrentDataSetFormat(L"f", L""); }},
};

TEST(DeviceType, WithoutAnElementRefusesEvenTheCallsThatOtherwiseOnlyLog)
{
    CDeviceType type;
    // Some of these calls have a milder outcome once an element is loaded: a missing information
    // file, for instance, is then just logged. Here the check for an element has to come first.
    const std::function<void()> calls[] = {
        [&] { type.GetXML(); },
        [&] { type.GetVerInfo_Vendor(); },
        [&] { type.GetDeviceIcon({}); },
        [&] { type.GetDtmDocument(DocumentClassification::Help, 0); },
        [&] { type.SetDtmDevTypeID(L"id"); },
        [&] { type.SetDeviceTypeInformationFromFile(L"missing"); },
        [&] { type.ExtractRequiredProtocols(); },
    };
    for (const auto& call : calls)
        EXPECT_THAT(call, ThrowsCode(ErrorCode::NotInitialized));
}

TEST(DeviceType, ARefusedTextLeavesTheElementInPlace)
{
    CDeviceType type(Element({}, L"subDeviceType='kept'"));
    // The first text is well-formed but holds no device type, the second does not parse. Both give
    // the same code, and neither may replace the element loaded before.
    EXPECT_THAT([&] { type.LoadFromXML(L"<FDT/>"); }, ThrowsCode(ErrorCode::InvalidXmlFormat, L"<FDT/>"));
    EXPECT_THAT([&] { type.LoadFromXML(L"<FDT"); }, ThrowsCode(ErrorCode::InvalidXmlFormat));
    EXPECT_EQ(type.GetSubDeviceType(), L"kept");
    EXPECT_TRUE(type.IsDirty());
}

TEST(DeviceType, LoadsItsOwnTextWhateverPrefixTheFrameUsed)
{
    for (const std::wstring prefix : {L"fdt", L"other"}) {
        // The device type is found by its namespace, not by its prefix. The declaration sits on
        // the outer FDT element, so the text from GetXML must bring it along, or the second object
        // could not load it.
        const CDeviceType first(L"<FDT xmlns='x-schema:DTMInitSchema.xml' xmlns:" + prefix +
                                L"='x-schema:FDTDataTypesSchema.xml'><" + prefix + L":DtmDeviceType><" + prefix +
                                L":VersionInformation name='A &amp; B'/></" + prefix + L":DtmDeviceType></FDT>");
        CDeviceType second;
        second.LoadFromXML(first.GetXML());
        EXPECT_THAT(second.GetXML(), Not(HasText(L"<FDT")));
        EXPECT_EQ(second.GetVerInfo_Name(), L"A & B");
        EXPECT_TRUE(second.IsEqual(first));
        // Guards against a comparison that calls any two device types equal.
        EXPECT_FALSE(second.IsEqual(Loaded()));
        EXPECT_FALSE(second.IsDirty());
    }
}

TEST(DeviceType, ACopySharesTheElementButGetNodeDoesNot)
{
    const CDeviceType original = Loaded();
    CDeviceType copy;
    original.CopyTo(copy);
    EXPECT_FALSE(copy.IsDirty());
    // The order matters: the write through the copy must reach the original, and the later write
    // to the node must not. If GetNode handed out the shared element, the original would read
    // "private".
    copy.SetSubDeviceType(L"shared");
    copy.GetNode().SetAttribute(L"subDeviceType", L"private");
    EXPECT_EQ(original.GetSubDeviceType(), L"shared");
}

TEST(DeviceType, ReadsBackWhatWasSet)
{
    CDeviceType type = Loaded({}, L"manufacturerId='38'");
    type.SetVersionInfo(L"old", L"old", L"old", L"old");
    // The second call must replace all four values of the first. The name and the vendor hold
    // characters that have to survive escaping in an attribute.
    type.SetVersionInfo(L"<Head>", L"O'Neill", L"2.0", L"2012-03-04");
    type.SetDeviceTypeInformationFromString(L"line 1\r\nline 2");
    type.SetDtmDevTypeID(L"id");
    type.SetDtmDevTypeIDVersion(7);
    // Larger than 2,147,483,647, so the value survives only if it is handled as an unsigned 32-bit
    // number or wider.
    type.SetDeviceTypeId(4'000'000'000);

    const CDeviceType reloaded(type.GetXML());
    EXPECT_EQ(reloaded.GetVerInfo_Name(), L"<Head>");
    EXPECT_EQ(reloaded.GetVerInfo_Vendor(), L"O'Neill");
    EXPECT_EQ(reloaded.GetVerInfo_Version(), L"2.0");
    EXPECT_EQ(reloaded.GetVerInfo_Date(), L"2012-03-04");
    // The exact format depends on the user's settings, so the test just asks for the digits 12,
    // which the year 2012 contains, and for a text other than the stored one.
    EXPECT_THAT(reloaded.GetVerInfo_Date(DateFormat::UserLocale), AllOf(HasText(L"12"), Ne(L"2012-03-04")));
    EXPECT_EQ(reloaded.GetDeviceTypeInformation(), L"line 1\r\nline 2");
    EXPECT_EQ(reloaded.GetDtmDevTypeID(), L"id");
    EXPECT_EQ(reloaded.GetDtmDevTypeIDVersion(), 7U);
    EXPECT_EQ(reloaded.GetDeviceTypeId(), 4'000'000'000U);
    EXPECT_EQ(reloaded.GetManufacturerId(), 38U);
}

TEST(DeviceType, OnlyANameANumberOrADateMustBeValid)
{
    // A missing version or format reads as empty text, but a missing name is an error that carries
    // the path searched for. The conversions fail with different types: invalid_argument for the
    // absent device type number, runtime_error for the manufacturer number -1, and _com_error for
    // the date "soon".
    const CDeviceType type = Loaded(L"<fdt:VersionInformation date='soon'/>", L"manufacturerId='-1'");
    EXPECT_EQ(type.GetVerInfo_Version(), L"");
    EXPECT_EQ(type.GetCurrentDataSetFormat(), L"");
    EXPECT_THAT([&] { type.GetVerInfo_Name(); }, ThrowsCode(ErrorCode::InvalidXPath, L"fdt:VersionInformation/@name"));
    EXPECT_THROW(type.GetDeviceTypeId(), std::invalid_argument);
    EXPECT_THROW(type.GetManufacturerId(), std::runtime_error);
    EXPECT_THROW(type.GetVerInfo_Date(DateFormat::UserLocale), _com_error);
}

TEST(DeviceType, ChildrenStandInSchemaOrderWhicheverIsAddedLastAndWhateverTheirPrefix)
{
    for (const std::wstring prefix : {L"fdt", L"f"}) {
        // Each edit takes a turn as the last one, so its child has to find its place among
        // children that are all present already. With "version" last, VersionInformation must go
        // in front of SupportedLanguages.
        for (const Edit& last : EditsThatAddAChild) {
            SCOPED_TRACE(last.child);
            // Starts with two children that no edit adds and with line breaks between them, so an
            // insertion has to cope with text nodes and with neighbours it did not create.
            CDeviceType type(
                RenamePrefix(Element(L"\n <fdt:SupportedLanguages/>\n <fdt:ClassificationIds/>\n"), L"fdt", prefix));
            for (const Edit& edit : EditsThatAddAChild) {
                // Compares addresses, since std::function cannot be compared with another one.
                // This works because both loops take references into the same vector.
                if (&edit != &last)
                    edit.apply(type);
            }
            // Without this the flag set by the earlier edits would hide a last edit that fails to
            // set it.
            type.ClearDirty();
            last.apply(type);

            std::wstring order;
            for (const xml::Node& child : type.GetNode().ChildElements())
                order += child.BaseName() + L" ";
            EXPECT_EQ(order, L"VersionInformation SupportedLanguages BusCategories DeviceIcon DtmDocuments "
                             L"DeviceBitmap ClassificationIds DataSetFormats ");
            EXPECT_TRUE(type.IsDirty());
        }
    }
}

TEST(DeviceType, ListsTheNewestBusCategoryFirst)
{
    CDeviceType type = Loaded();
    type.AddBusCategory(L"A", L"", CommunicationType::Required);
    type.AddBusCategory(L"B", L"", CommunicationType::Supported);
    type.AddBusCategory(L"C", L"", CommunicationType::Both);
    // Both is written as two entries, supported before required. The expected categories carry no
    // name attribute, as an empty name is left out.
    EXPECT_THAT(type.GetXML(),
                IsSameXml(Element(Categories(Category(L"C", {L"supported", L"required"}) +
                                             Category(L"B", {L"supported"}) + Category(L"A", {L"required"})))));

    type.AddBusCategory(L"D", L"HART", CommunicationType::Both);
    // Four categories exist by now, yet a single name is found, which confirms that the three
    // empty names were not written.
    EXPECT_THAT(ValuesAt(type.GetXML(), L"//@busCategoryName"), ElementsAre(L"HART"));
}

TEST(DeviceType, KeepsOneIconWithoutState)
{
    CDeviceType type = Loaded();
    type.AddDeviceIcon({}, L"first");
    // Takes the place of the first icon because both have no state. The icon for a state gets an
    // element of its own, which stands in front although it was added last.
    type.AddDeviceIcon({}, L"second");
    type.AddDeviceIcon(DeviceDiagnosisOem::Device, L"device");
    EXPECT_THAT(type.GetXML(), IsSameXml(Element(L"<fdt:DeviceIcon deviceGraphicState='device' path='device'/>"
                                                 L"<fdt:DeviceIcon path='second'/>")));
}

TEST(DeviceType, OnlyASingleIconWithoutStateServesEveryState)
{
    using enum DeviceDiagnosisOem;
    // Pictures are stored under their index as path, so an expected "1" means the second one
    // added. For {nullopt} and a wanted Oem, the icon falls back to "0" while the bitmap stays
    // empty. For {Device, nullopt} and a wanted Diagnosis, the icon without state is not alone, so
    // there is no fallback either.
    const struct {
        std::vector<DeviceGraphicState> pictures;
        DeviceGraphicState wanted;
        std::wstring icon;
        std::wstring bitmap;
    } cases[] = {
        {{}, Device, L"", L""},
        {{std::nullopt}, Oem, L"0", L""},
        {{Oem}, Oem, L"0", L"0"},
        {{Oem}, Device, L"", L""},
        {{Oem}, std::nullopt, L"", L""},
        {{Device, std::nullopt}, std::nullopt, L"1", L"1"},
        {{Device, std::nullopt}, Diagnosis, L"", L""},
    };
    for (const auto& [pictures, wanted, icon, bitmap] : cases) {
        CDeviceType type = Loaded();
        for (size_t i = 0; i < pictures.size(); ++i) {
            type.AddDeviceIcon(pictures[i], std::to_wstring(i));
            type.AddDeviceBitmap(pictures[i], std::to_wstring(i));
        }
        SCOPED_TRACE(PrintToString(type.GetXML()));
        EXPECT_EQ(type.GetDeviceIcon(wanted), icon);
        EXPECT_EQ(type.GetDeviceBitmap(wanted), bitmap);
    }
}

TEST(DeviceType, TheLanguageCountsOnceAnyDocumentHasOne)
{
    using enum DocumentClassification;
    const DtmDocument file = {DocumentKind::File, L"Help", L"help.chm", L""};
    const DtmDocument url = {DocumentKind::Url, L"Shop", L"http://localhost/?a&b", L""};
    const DtmDocument program = {DocumentKind::Program, L"Hilfe", L"viewer.exe", L"/de"};
    CDeviceType type = Loaded();
    type.AddDtmDocument(Help, 0, file);
    type.AddDtmDocument(OrderingInformation, 0, url);
    // No document has a language yet, so the requested one is ignored and the entries stored with
    // 0 are found.
    EXPECT_EQ(type.GetDtmDocument(Help, 1031), file);
    EXPECT_EQ(type.GetDtmDocument(OrderingInformation, 1031), url);
    EXPECT_EQ(type.GetDtmDocument(Miscellaneous, 0), std::nullopt);

    type.AddDtmDocument(Help, 1031, program);
    EXPECT_EQ(type.GetDtmDocument(Help, 1031), program);
    // Asking with language 0 now yields the document that has a language, not the one first added
    // with 0.
    EXPECT_EQ(type.GetDtmDocument(Help, 0), program);
    EXPECT_EQ(type.GetDtmDocument(Help, 1033), std::nullopt);
    // The ordering document itself is unchanged. It is no longer found because the help document
    // brought in a language, so the rule spans all classifications.
    EXPECT_EQ(type.GetDtmDocument(OrderingInformation, 1031), std::nullopt);
}

TEST(DeviceType, SupportedFormatsFollowTheCurrentOne)
{
    const LogCapture log;
    CDeviceType type = Loaded();
    // A supported format needs a current one to stand beside. Without it the call logs an error
    // and leaves the element unmodified.
    type.AddSupportedDataSetFormat(L"early", SupportLevel::Full, L"");
    EXPECT_EQ(log.Count(LogLevel::Error, L"You should call CDeviceType::AddCurrentDataSetFormat first."), 1U);
    EXPECT_FALSE(type.IsDirty());

    type.AddCurrentDataSetFormat(L"1", L"");
    // A new current format with an empty description gets no such attribute. Once "described" has
    // been written, a later empty description blanks the attribute instead of removing it, as the
    // expected text below shows.
    EXPECT_THAT(ValuesAt(type.GetXML(), L"//@description"), IsEmpty());
    type.AddSupportedDataSetFormat(L"a", SupportLevel::Full, L"");
    type.AddSupportedDataSetFormat(L"b", SupportLevel::Partial, L"old");
    type.AddCurrentDataSetFormat(L"2", L"described");
    type.AddCurrentDataSetFormat(L"3", L"");
    EXPECT_THAT(type.GetXML(),
                IsSameXml(Element(L"<fdt:DataSetFormats><fdt:Current dataSetID='3' description=''/>"
                                  L"<fdt:Supported dataSetID='a' levelOfSupport='full' description=''/>"
                                  L"<fdt:Supported dataSetID='b' levelOfSupport='partial' description='old'/>"
                                  L"</fdt:DataSetFormats>")));
    EXPECT_EQ(type.GetCurrentDataSetFormat(), L"3");
}

TEST(DeviceType, NamesTheInformationFileOnlyToAnFdt121Frame)
{
    const TempFolder folder;
    // The explicit length of 9 keeps the zero character and the text after it in the file. The
    // information read back must end at that zero, giving "a\r\nb".
    const std::wstring path = folder.Write(L"head.gsd", std::string("a\r\nb\0rest", 9));
    FakeDTMStatus status;
    for (const FdtVersion version : {FdtVersion::Fdt12, FdtVersion::Fdt121}) {
        status.fdtVersion = version;
        CDeviceType type(Element(), &status);
        type.SetDeviceTypeInformationFromFile(path);
        EXPECT_EQ(type.GetDeviceTypeInformation(), L"a\r\nb");
        EXPECT_EQ(type.GetDeviceTypeInformationPath(), version == FdtVersion::Fdt121 ? path : L"");
    }
}

TEST(DeviceType, AMissingInformationFileIsOnlyLogged)
{
    const LogCapture log;
    CDeviceType type = Loaded();
    // The temporary folder lives until the end of this statement, so the path lies in a real
    // folder that lacks the file.
    type.SetDeviceTypeInformationFromFile(TempFolder().Path(L"missing.gsd"));
    EXPECT_EQ(log.Count(LogLevel::Error, L"Missing File"), 1U);
    EXPECT_FALSE(type.IsDirty());
}

TEST(DeviceType, ACategoryWithoutEntryCountsAsRequired)
{
    const std::wstring both = Category(L"B", {L"supported", L"required"});
    // The category without entry comes first in the source but last in the required list, where it
    // gains an explicit required entry. A category with both types appears in both lists with its
    // two entries intact.
    CDeviceType type = Loaded(Categories(Category(L"ab-cd", {}) + Category(L"S", {L"supported"}) + both));
    EXPECT_THAT(type.ExtractSupportedProtocols(), IsSameXml(Protocols(Category(L"S", {L"supported"}) + both)));
    EXPECT_THAT(type.ExtractRequiredProtocols(), IsSameXml(Protocols(both + Category(L"ab-cd", {L"required"}))));
    // Adding the implied entry must happen in the result alone, not in the loaded element.
    EXPECT_FALSE(type.IsDirty());
    // Identifiers are compared without regard to case but as a whole, so the beginning "AB" does
    // not match.
    EXPECT_TRUE(type.HasProtocol(L"AB-CD"));
    EXPECT_FALSE(type.HasProtocol(L"AB"));
}

TEST(DeviceType, AnEmptyListOfProtocolsIsAnError)
{
    // The category present is of the opposite type, so the list asked for ends up empty, and that
    // is reported as an error and not as an empty document.
    EXPECT_THAT([] { Loaded(Categories(Category(L"S", {L"supported"}))).ExtractRequiredProtocols(); },
                ThrowsCode(ErrorCode::NoProtocols));
    EXPECT_THAT([] { Loaded(Categories(Category(L"R", {L"required"}))).ExtractSupportedProtocols(); },
                ThrowsCode(ErrorCode::NoProtocols));
}

} // namespace
