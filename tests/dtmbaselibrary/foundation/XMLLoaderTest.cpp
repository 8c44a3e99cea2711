/*
 * Checks how XML is loaded from strings and files, validated against a schema cache and reported
 * when it fails. A load that fails throws, while IsValid turns the same failure into false and a
 * logged warning; the loader keeps the text of its last error. Documents with a document type are
 * refused whatever the validation mode. Each test gets its own loader, log capture and temporary
 * folder, so cached schemas and counted log entries do not carry over.
 */
#include "dtmbaselibrary/foundation/XMLLoader.h"

#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"
#include "tests/support/foundation/TempFolder.h"

#include <chrono>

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
    // The document itself binds the prefix x; fdt comes from the manager passed to the load.
    // Without that manager the same query below finds nothing and does not throw.
    EXPECT_TRUE(document.Select(L"//@fdt:tag"));
    EXPECT_FALSE(loader.LoadFromString(document.Xml(), Validation::Off).Select(L"//@fdt:tag"));

    EXPECT_NO_THROW(CXMLLoader::CheckNamespace(document, FdtNamespace::DataTypes));
    // Namespaces are compared with their case: the lower-case spelling is missing from the
    // document, and the error names it.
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
    // Validate puts the caller's name in front of the same report that the failed load left
    // behind.
    const std::wstring failure = L"XML validation at -->caller<-- failed!\n" + report;
    EXPECT_THAT([&] { loader.Validate(name, L"<open>"); }, ThrowsCode(ErrorCode::InvalidXmlFormat, failure));
    EXPECT_FALSE(loader.IsValid(name, L"<open>"));
    // One entry after both calls: IsValid logs the failure, Validate leaves it to the exception.
    EXPECT_EQ(log.Count(LogLevel::Warning, L"Invalid XML format\n" + failure), 1U);
}

// Gives a byte order mark and then two bytes per character, low byte first: "A" becomes FF FE 41
// 00. This holds for ASCII text only.
std::string Utf16(std::string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : text)
        bytes += {c, '\0'};
    return bytes;
}

TEST_F(XMLLoader, RefusesEveryDocumentWithADocumentTypeAtOnce)
{
    // Expanded, the attribute would hold 60,000 times 13,000, or 780 million, characters. The time
    // limit below therefore shows that the refusal comes before any expansion.
    std::string expanding = "<!DOCTYPE A [<!ENTITY e '" + std::string(60'000, 'a') + "'>]><A b='";
    for (int count = 0; count < 13'000; ++count)
        expanding += "&e;";
    expanding += "'/>";
    const std::string texts[] = {
        "<!DOCTYPE A SYSTEM 'x.dtd'><A b='&u;'/>",
        "<?xml version='1.0'?>\n<!-- c --><?p x?> <!DOCTYPE A [<!ENTITY e 'x'>]><A>&e;</A>",
        "<!DOCTYPE A PUBLIC 'p' 'http://127.0.0.1:9/x.dtd'><A/>",
        expanding,
    };
    for (const std::string& text : texts) {
        // Shortened, because the expanding text is about 100,000 characters long.
        SCOPED_TRACE(text.substr(0, 80));
        const std::wstring wide(text.begin(), text.end());
        const auto start = std::chrono::steady_clock::now();
        for (const Validation validation : {Validation::Off, Validation::On}) {
            EXPECT_THAT([&] { loader.LoadFromString(wide, validation); },
                        ThrowsCode(ErrorCode::InvalidXmlFormat, HasText(L"document type")));
            // The same text as plain bytes, with a UTF-8 byte order mark and as UTF-16, so the
            // refusal must not depend on the encoding of the file.
            for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, Utf16(text)})
                EXPECT_THAT([&] { loader.LoadFromFile(folder.Write(L"a.xml", bytes), validation); },
                            ThrowsCode(ErrorCode::InvalidXmlFormat, HasText(L"document type")));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_THAT(loader.GetLastErrorText(), HasText(L"document type"));
    }

    // Inside a comment, a CDATA section or a processing instruction the same characters are plain
    // content and must not be refused.
    for (const wchar_t* text : {L"<!-- <!DOCTYPE A> --><A><![CDATA[<!DOCTYPE A>]]></A>", L"<?p <!DOCTYPE A>?><A/>"})
        EXPECT_NO_THROW(loader.LoadFromString(text, Validation::Off)) << text;
}

TEST_F(XMLLoader, OnlyAValidatedLoadMeetsTheSchemas)
{
    // Without a schema cache a validated load still succeeds and leaves a warning.
    EXPECT_TRUE(loader.IsValid("", L"<A/>"));
    EXPECT_EQ(log.Count(LogLevel::Warning, L"Schema cache is not available yet!"), 1U);

    folder.Write(L"A.xml", Schema);
    ASSERT_TRUE(loader.LoadSchemaFiles(folder.Path(), {L"A.xml"}));
    EXPECT_TRUE(loader.IsValid("", L"<A xmlns='x-schema:A.xml'/>"));
    // The count stays at 1, so the warning stops once schemas are loaded.
    EXPECT_EQ(log.Count(LogLevel::Warning, L"Schema cache is not available yet!"), 1U);

    loader.SetSchemaCheck([](const xml::Document&) { return false; });
    EXPECT_FALSE(loader.IsValid("", L"<A/>"));
    // The check set above refuses everything, so success here means that a load without validation
    // does not ask it.
    EXPECT_TRUE(loader.IsValid("", L"<A/>", Validation::Off));
}

TEST_F(XMLLoader, TakesEachSchemaOfAFolderOnceAndSkipsTheBadOnes)
{
    // The extension matches in either case. The next two names are passed over, and the one in the
    // subfolder has to wait for a load that includes subfolders.
    for (const wchar_t* name : {L"A.XML", L"b.xml.bak", L".hidden.xml", L"inner\\c.xml"})
        folder.Write(name, Schema);
    const std::wstring bad[] = {folder.Write(L"0broken.xml", "<Schema"),
                                folder.Write(L"0typed.xml", std::string("<!DOCTYPE Schema SYSTEM 'x.dtd'>") + Schema)};
    const auto holds = [&](const std::wstring& name) { return loader.GetSchemaCache().Contains(L"x-schema:" + name); };

    EXPECT_TRUE(loader.LoadSchemas(folder.Path(), false));
    EXPECT_TRUE(holds(L"A.XML"));
    EXPECT_FALSE(holds(L"b.xml.bak") || holds(L".hidden.xml") || holds(L"c.xml") || holds(L"0broken.xml") ||
                 holds(L"0typed.xml"));
    // One entry for each bad file; neither keeps A.XML from being taken.
    EXPECT_EQ(log.Count(LogLevel::Error, L"CXMLLoaderImpl::AddSchema"), 2U);
    for (const std::wstring& path : bad)
        EXPECT_THAT(log.Text(), HasText(L"] " + path + L"\n"));

    EXPECT_TRUE(loader.LoadSchemas(folder.Path(), true));
    EXPECT_TRUE(holds(L"c.xml"));
    // False, because this pass finds no schema that the cache does not hold already.
    EXPECT_FALSE(loader.LoadSchemas(folder.Path(), true));
    loader.Reset();
    EXPECT_FALSE(loader.GetSchemaCache());
}

} // namespace
