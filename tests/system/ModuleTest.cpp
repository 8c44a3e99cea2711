#include "testbench/frame/ApartmentThread.h"
#include "testbench/frame/ComCalls.h"
#include "testbench/frame/Dtm.h"
#include "tests/support/system/LeftoverCheck.h"
#include "tests/support/system/RunProgram.h"
#include "tests/system/DtmModules.h"

#include <gmock/gmock.h>

using namespace testbench;
using namespace testing;

namespace {

constexpr size_t TextCapacity = 1024;

GUID ToGuid(const std::wstring& text)
{
    GUID id{};
    Succeed(IIDFromString(text.c_str(), &id));
    return id;
}

bool HasKey(const std::wstring& key)
{
    HKEY handle = nullptr;
    return RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS &&
           RegCloseKey(handle) == ERROR_SUCCESS;
}

std::wstring Value(const std::wstring& key, const wchar_t* name = nullptr)
{
    std::array<wchar_t, TextCapacity> text{};
    DWORD size = sizeof text;
    RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text.data(), &size);
    return text.data();
}

void ExpectRegistered(const DtmModule& module)
{
    const std::wstring classKey = L"CLSID\\" + module.classId;
    const std::wstring appId = Value(classKey, L"AppID");
    const std::pair<std::wstring, std::wstring> defaultValues[] = {
        {module.progId, L"DTMCore Class"},
        {module.progId + L"\\CLSID", module.classId},
        {module.progId + L"\\CurVer", module.progId + L".1"},
        {module.progId + L".1\\CLSID", module.classId},
        {classKey, L"DTMCore Class"},
        {classKey + L"\\ProgID", module.progId + L".1"},
        {classKey + L"\\VersionIndependentProgID", module.progId},
        {classKey + L"\\InprocServer32", module.Path()},
        {classKey + L"\\TypeLib", module.libraryId},
        {L"AppID\\" + appId, module.appIdName},
        {L"TypeLib\\" + module.libraryId + L"\\1.0", module.name + L" 1.0 Type Library"},
        {L"Interface\\" + module.interfaceId + L"\\ProxyStubClsid32", module.interfaceId},
        {L"CLSID\\" + module.interfaceId + L"\\InprocServer32", module.Path()},
    };
    for (const auto& [key, value] : defaultValues)
        EXPECT_EQ(Value(key), value) << key;
    EXPECT_EQ(Value(classKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    EXPECT_EQ(Value(L"AppID\\" + module.appIdKey, L"AppID"), appId);
    for (const wchar_t* key : {L"\\Programmable", L"\\Implemented Categories\\{036D1490-387B-11D4-86E1-00E0987270B9}",
                               L"\\Implemented Categories\\{036D1494-387B-11D4-86E1-00E0987270B9}"})
        EXPECT_TRUE(HasKey(classKey + key)) << key;
}

class EveryModule : public DtmModuleFixture {
protected:
    const DtmModule& module = GetParam();
    LeftoverCheck leftovers{{module.Dll()}};
    Frame frame;
    Dtm dtm{frame, module.progId};
};

TEST_P(EveryModule, IsRegisteredUnderItsIdentity)
{
    ExpectRegistered(module);
    CLSID classId{};
    EXPECT_EQ(dtm.As<IPersistStreamInit>()->GetClassID(&classId), S_OK);
    EXPECT_EQ(com::ToString(classId), module.classId);
}

TEST_P(EveryModule, CarriesItsResourcesAndTheExceptionAdapter)
{
    const HMODULE dll = GetModuleHandleW(module.Dll().c_str());
    constexpr UINT ProjectName = 100;
    std::array<wchar_t, TextCapacity> text{};
    LoadStringW(dll, ProjectName, text.data(), text.size());

    EXPECT_EQ(text.data(), module.name + L"DTM");
    EXPECT_GT(GetFileVersionInfoSizeW(module.Path().c_str(), nullptr), 0U);
    for (const char* symbol :
         {"_ZN21IBaseExceptionAdapterC2Ev", "_ZN21IBaseExceptionAdapterC2ERKS_", "_ZN21IBaseExceptionAdapteraSERKS_",
          "_ZN21IBaseExceptionAdapterD2Ev", "_ZTV21IBaseExceptionAdapter"})
        EXPECT_TRUE(GetProcAddress(dll, symbol)) << symbol;
}

TEST_P(EveryModule, DescribesEachDualInterfaceAndAnswersNoOther)
{
    std::vector<std::pair<IID, IID>> described = {{IID_IDispatch, IID_IDtm}};
    for (const IID& id :
         {ToGuid(module.interfaceId), IID_IDtm, IID_IDtmActiveXInformation, IID_IDTMBaseServices, IID_IDtmInformation,
          IID_IDtmParameter, IID_IFdtEvents, IID_ILinkedDTMList, IID_IDtmChannel, IID_IDtm2, IID_IDtmInformation2})
        described.emplace_back(id, id);

    const auto object = dtm.As<IUnknown>();
    for (const auto& [asked, expected] : described) {
        SCOPED_TRACE(PrintToString(com::ToString(asked)));
        com::Ptr<IDispatch> face;
        com::Ptr<ITypeInfo> type;
        TYPEATTR* attributes = nullptr;
        ASSERT_EQ(object->QueryInterface(asked, IID_PPV_ARGS_Helper(face.GetAddressOf())), S_OK);
        ASSERT_EQ(face->GetTypeInfo(0, 0, type.GetAddressOf()), S_OK);
        ASSERT_EQ(type->GetTypeAttr(&attributes), S_OK);
        EXPECT_EQ(com::ToString(attributes->guid), com::ToString(expected));
        type->ReleaseTypeAttr(attributes);
    }
    EXPECT_FALSE(com::Query<IPersist>(object.Get()));
    EXPECT_FALSE(com::Query<IPersistStream>(object.Get()));
    EXPECT_FALSE(com::Query<IFdtCommunication>(object.Get()));
}

TEST_P(EveryModule, MarshalsItsOwnInterface)
{
    Marshalled<IUnknown> object(dtm.As<IUnknown>().Get());
    ApartmentThread().Run([&] {
        com::Ptr<IDispatch> own;
        UINT count = 0;
        ASSERT_EQ(object.Take()->QueryInterface(ToGuid(module.interfaceId), IID_PPV_ARGS_Helper(own.GetAddressOf())),
                  S_OK);
        EXPECT_EQ(own->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 1U);
    });
}

INSTANTIATE_TEST_SUITE_P(, EveryModule, ValuesIn(DtmModules), PrintToStringParamName());

TEST(DtmModules, ARowWhoseDllWasNotBuiltFailsSayingSo)
{
    DtmModule unbuilt = TestDeviceModule;
    unbuilt.name = L"Unbuilt";

    EXPECT_THAT([&] { RequireBuilt(unbuilt); },
                ThrowsMessage<std::runtime_error>(HasSubstr("Unbuilt.dll was not built")));
}

// Only the test device: other test programs use the shipped DLLs at the same time.
TEST(Regsvr32, RemovesAndRestoresTheWholeRegistration)
{
    const DtmModule& module = TestDeviceModule;
    const std::wstring dll = L'"' + module.Path().wstring() + L'"';
    const std::wstring appId = Value(L"CLSID\\" + module.classId, L"AppID");

    EXPECT_EQ(RunProgram(L"regsvr32 /s /u " + dll), 0U);
    for (const std::wstring& key : {module.progId, module.progId + L".1", L"CLSID\\" + module.classId,
                                    L"AppID\\" + appId, L"AppID\\" + module.appIdKey, L"TypeLib\\" + module.libraryId,
                                    L"Interface\\" + module.interfaceId, L"CLSID\\" + module.interfaceId})
        EXPECT_FALSE(HasKey(key)) << key;
    EXPECT_TRUE(HasKey(L"Interface\\" + com::ToString(IID_IDtm))) << "The frame's registration must stay";

    EXPECT_EQ(RunProgram(L"regsvr32 /s " + dll), 0U);
    ExpectRegistered(module);
}

TEST(Cscript, CallsTheDtmThroughIDispatch)
{
    constexpr unsigned long AllAnswersAsExpected = 42;
    const std::filesystem::path script = ProjectFolder() / "tests" / "system" / "CallDtm.js";

    EXPECT_EQ(RunProgram(L"cscript //nologo \"" + script.wstring() + L'"'), AllAnswersAsExpected);
}

} // namespace
