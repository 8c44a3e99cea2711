#include "VormoDTMCommon/family/VormoDTMBase.h"

#include "dtmbaselibrary/documents/DTMInformationDocument.h"
#include "dtmbaselibrary/foundation/LanguageSupport.h"
#include "dtmbaselibrary/foundation/Paths.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"
#include "platform/xml/Escape.h"

#include <algorithm>

namespace {

constexpr SchemaVersion SupportedFdtVersion{1, 2, 1, 0};
constexpr long DeviceTypeVersion = 1;

constexpr wchar_t InformationTemplate[] =
    L"<?xml version='1.0' ?>\n"
    L"<?xml-stylesheet type='text/xsl' href='DTMStyleSheet.xsl' ?>\n"
    L"<FDT xmlns='x-schema:DTMInformationSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'"
    L" xmlns:fdtappid='x-schema:FDTApplicationIdSchema.xml'>\n"
    L"\t<DtmInfo>\n"
    L"\t\t<FDTVersion major='1' minor='2' />\n"
    L"\t\t<fdt:VersionInformation name='' version='' vendor='' date='' />\n"
    L"\t\t<DtmDeviceTypes>\n"
    L"\t\t\t<fdt:DtmDeviceType>\n"
    L"\n"
    L" \t\t\t\t<fdt:VersionInformation name='' version='' vendor='' date='' />\n"
    L"\t\t\t\t<fdt:SupportedLanguages>\t\t\t\t\t<fdt:LanguageId languageId='1033' />\n"
    L"\t\t\t\t</fdt:SupportedLanguages>\n"
    L"\t\t\t\t<fdt:BusCategories>\n"
    L"\t\t\t\t</fdt:BusCategories>\n"
    L"\t\t\t</fdt:DtmDeviceType>\n"
    L"\t\t</DtmDeviceTypes>\n"
    L"\t</DtmInfo>\n"
    L"</FDT>\n";

constexpr wchar_t Localization[] = L"<?xml version='1.0'?><localization>"
                                   L"    <metadata>"
                                   L"        <version number='1.0'>"
                                   L"            <date>{0}</date>"
                                   L"            <comment/>"
                                   L"        </version>"
                                   L"        <languages>"
                                   L"            <language lcid='1033' code='en'>English - United States</language>"
                                   L"        </languages>"
                                   L"    </metadata></localization>";

constexpr wchar_t DefaultLogLevel[] = L"LOG_LEVEL_INFO";
// The library's own trace is not for users to turn on.
constexpr std::wstring_view IniLogLevels[] = {L"LOG_LEVEL_ERROR", L"LOG_LEVEL_WARNING", DefaultLogLevel,
                                              L"LOG_LEVEL_TRACE"};

std::wstring ReadLogLevel(const wchar_t* iniPath)
{
    std::array<wchar_t, 255> value{};
    GetPrivateProfileStringW(L"LOG", L"LEVEL", DefaultLogLevel, value.data(), static_cast<DWORD>(value.size()),
                             iniPath);
    return value.data();
}

} // namespace

void VormoDTMBase::Callback_GetDTMInformation(CDTMInformationDocument& document)
{
    document.LoadTemplate(InformationTemplate);
    document.SetFdtVersion(SupportedFdtVersion);
    document.SetVersionInfo(m_identity.dtmName, FamilyVendor, FamilyVersion, FamilyDate);

    std::optional<CDeviceType> type = document.GetDeviceType(0);
    if (!type)
        return;
    type->SetVersionInfo(GetDeviceTypeName(), FamilyVendor, FamilyVersion, FamilyDate);
    DescribeDeviceType(*type);
    type->SetDtmDevTypeID(m_identity.deviceTypeId);
    type->SetDtmDevTypeIDVersion(DeviceTypeVersion);
    type->AddCurrentDataSetFormat(m_identity.dataSetFormatId, L"");
    type->AddSupportedDataSetFormat(m_identity.dataSetFormatId, SupportLevel::Full, L"");
}

void VormoDTMBase::Callback_SetLanguage(const std::wstring& language)
{
    CLanguageSupport& texts = GetLanguageSupport();
    if (texts.GetLanguage() != language)
        texts.SetLanguageFromString(CStringUtilities::ReplaceFirst(Localization, L"{0}", FamilyDate), language,
                                    ExistingTexts::Discard);
}

void VormoDTMBase::Callback_InitializeLogging()
{
    const std::wstring path = CombineFilePath(GetModuleDirectory(com::ModuleHandle()), m_identity.logFileName);
    const std::wstring wanted = ReadLogLevel(m_identity.iniPath);
    const bool isKnown = std::ranges::count(IniLogLevels, wanted) > 0;
    const std::wstring level = isKnown ? wanted : DefaultLogLevel;
    GetLogger().Configure(L"<Configuration outFile='" + xml::Escape(path) + L"' logLevel='" + level + L"' />");

    const CLocation location = In("Callback_InitializeLogging");
    if (isKnown)
        Log(LogLevel::Info, location, L"DTM initiated with log level: " + level);
    else
        Log(LogLevel::Warning, location,
            L"Log misconfigured with value '" + wanted + L"', falling back to default '" + level + L"'");
}
