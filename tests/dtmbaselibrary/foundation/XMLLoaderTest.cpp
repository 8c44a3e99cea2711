#include "dtmbaselibrary/foundation/XMLLoader.h"

#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"
#include "tests/support/foundation/TempFolder.h"

namespace {

constexpr char Schema[] = "<Schema xmlns='urn:schemas-microsoft-com:xml-data'><ElementType name='A'/></Schema>";

class XMLLoader : public testing::Test {
protected:
    CXMLLoader loader;
    LogCapture log;
    TempFolder folder;
};

TEST_F(XMLLoader, LoadsTextsAndFilesWithTheManagersPrefixes)
{
    const std::string text = "<FDT xmlns:x='x-schema:FDTDataTypesSchema.xml' x:tag='T'/>";
    const xml::Document document =
        loader.LoadFromFile(folder.Write(L"a.xml", text), Validation::Off, GetFdtCommonNamespaceManager());
    EXPECT_TRUE(document.Select(L"//@fdt:tag"));
    EXPECT_FALSE(loader.LoadFromString(document.Xml(), Validation::Off).Select(L"//@fdt:tag"));

    EXPECT_NO_THROW(CXMLLoader::CheckNamespace(document, FdtNamespace::DataTypes));
    EXPECT_THAT([&] { CXMLLoader::CheckNamespace(document, L"x-schema:fdtdatatypesschema.xml"); },
                ThrowsCode(ErrorCode::InvalidXmlFormat, L"x-schema:fdtdatatypesschema.xml"));
    EXPECT_THAT([&] { loader.LoadFromFile(folder.Path(L"missing.xml"), Validation::Off); },
                ThrowsCode(ErrorCode::InvalidXmlFormat));
}

TEST_F(XMLLoader, ReportsWhyATextDoesNotLoad)
{
    EXPECT_THAT([&] { loader.LoadFromString(L"<open>", Validation::Off); },
                ThrowsCode(ErrorCode::InvalidXmlFormat, HasText(L"\n Line #: ")));
    const std::wstring report = loader.GetLastErrorText();
    EXPECT_TRUE(report.starts_with(L"Error #: "));

    const std::wstring name = L"caller";
    const std::wstring failure = L"XML validation at -->caller<-- failed!\n" + report;
    EXPECT_THAT([&] { loader.Validate(name, L"<open>"); }, ThrowsCode(ErrorCode::InvalidXmlFormat, failure));
    EXPECT_FALSE(loader.IsValid(name, L"<open>"));
    EXPECT_EQ(log.Count(LogLevel::Warning, L"Invalid XML format\n" + failure), 1U);
}

TEST_F(XMLLoader, OnlyAValidatedLoadMeetsTheSchemas)
{
    EXPECT_TRUE(loader.IsValid("", L"<A/>"));
    EXPECT_EQ(log.Count(LogLevel::Warning, L"Schema cache is not available yet!"), 1U);

    folder.Write(L"A.xml", Schema);
    ASSERT_TRUE(loader.LoadSchemaFiles(folder.Path(), {L"A.xml"}));
    EXPECT_TRUE(loader.IsValid("", L"<A xmlns='x-schema:A.xml'/>"));
    EXPECT_EQ(log.Count(LogLevel::Warning, L"Schema cache is not available yet!"), 1U);

    loader.SetSchemaCheck([](const xml::Document&) { return false; });
    EXPECT_FALSE(loader.IsValid("", L"<A/>"));
    EXPECT_TRUE(loader.IsValid("", L"<A/>", Validation::Off));
}

TEST_F(XMLLoader, TakesEachSchemaOfAFolderOnceAndSkipsABadOne)
{
    for (const wchar_t* name : {L"A.XML", L"b.xml.bak", L".hidden.xml", L"inner\\c.xml"})
        folder.Write(name, Schema);
    const std::wstring broken = folder.Write(L"0broken.xml", "<Schema");
    const auto holds = [&](const std::wstring& name) { return loader.GetSchemaCache().Contains(L"x-schema:" + name); };

    EXPECT_TRUE(loader.LoadSchemas(folder.Path(), false));
    EXPECT_TRUE(holds(L"A.XML"));
    EXPECT_FALSE(holds(L"b.xml.bak") || holds(L".hidden.xml") || holds(L"c.xml") || holds(L"0broken.xml"));
    EXPECT_EQ(log.Count(LogLevel::Error, L"CXMLLoaderImpl::AddSchema"), 1U);
    EXPECT_THAT(log.Text(), HasText(L"] " + broken + L"\n"));

    EXPECT_TRUE(loader.LoadSchemas(folder.Path(), true));
    EXPECT_TRUE(holds(L"c.xml"));
    EXPECT_FALSE(loader.LoadSchemas(folder.Path(), true));
    loader.Reset();
    EXPECT_FALSE(loader.GetSchemaCache());
}

} // namespace
