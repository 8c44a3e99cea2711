/*
 * Describes the DTM DLLs that the system tests run against, and where the build puts each DLL and
 * its log. A parameterized suite takes the rows of DtmModules one by one, and DtmModuleFixture
 * fails a test whose DLL has not been built before its body runs. The test device has a constant
 * of its own, since some tests need that module alone.
 */
#pragma once

#include "tests/support/Folders.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

// The identity under which frames and stored projects know a DTM DLL.
struct DtmModule {
    // Both the stem of the DLL's file name and, through PrintTo, part of the test names, so it may
    // hold only letters, digits and underscores.
    std::wstring name;
    std::wstring folder; // below the build folder
    std::wstring progId;
    std::wstring classId;
    std::wstring libraryId;
    std::wstring interfaceId;
    std::wstring appIdName;
    std::wstring appIdKey;
    // Not derived from the name: Halvex, for one, writes CaltaProfibusRemoteDTM.log.
    std::wstring logFile;

    std::wstring Dll() const { return name + L".dll"; }
    std::filesystem::path Path() const { return BuildFolder() / folder / Dll(); }
    std::filesystem::path LogPath() const { return BuildFolder() / folder / logFile; }
};

// Found by googletest through the type's namespace, so it must stay in the global one. The path
// serves to turn the wide name into a narrow one.
inline void PrintTo(const DtmModule& module, std::ostream* stream)
{
    *stream << std::filesystem::path(module.name).string();
}

// Without its DLL, each test of a module would only find its ProgID unregistered.
inline void RequireBuilt(const DtmModule& module)
{
    if (!std::filesystem::exists(module.Path()))
        throw std::runtime_error(module.Path().string() + " was not built: no add_dtm_module of the build names it");
}

// The fixture of a test that every DTM passes, one row of DtmModules at a time.
class DtmModuleFixture : public testing::TestWithParam<DtmModule> {
protected:
    // The check throws because a fatal assertion cannot be used in a constructor; googletest
    // reports the exception as a failure of the test.
    DtmModuleFixture() { RequireBuilt(GetParam()); }
};

inline const DtmModule TestDeviceModule = {L"TestDevice",
                                           L"testbench",
                                           L"TestDevice.DTMCore",
                                           L"{7B0E52C4-3A61-4F0D-9C57-1D6E8A40B2F1}",
                                           L"{7B0E52C5-3A61-4F0D-9C57-1D6E8A40B2F1}",
                                           L"{7B0E52C6-3A61-4F0D-9C57-1D6E8A40B2F1}",
                                           L"TestDeviceDTM",
                                           L"TestDevice.DLL",
                                           L"TestDevice.log"};

// The rows are filled by position and all fields are strings, so two swapped entries would still
// compile. The test device's row is a copy, so its constant has to be defined first.
inline const DtmModule DtmModules[] = {
    TestDeviceModule,
    {L"Halvex", L"bin", L"VormoProfibusCaltaRedundantRemote.DTMCore", L"{D81C5364-FEEB-4D8C-9FEF-A34940186018}",
     L"{FC84FCC4-0729-4226-AA58-C1278BAFA91A}", L"{A7AB6536-CDFE-4B66-8FE6-D0ABBD8FD1B0}", L"HalvexDTM",
     L"HalvexDTM.DLL", L"CaltaProfibusRemoteDTM.log"},
    {L"Ostrin", L"bin", L"Ostrin.DTMCore", L"{AD20AF51-FA61-4221-8110-36F4905122AD}",
     L"{4C142F12-BCD7-429F-B03D-5B9E907F6A94}", L"{060DE4F0-C3AA-45C4-AC75-EFE36FF3E200}", L"Ostrin", L"Ostrin.DLL",
     L"OstrinDTM.log"},
    {L"Ketlar", L"bin", L"Ketlar.DTMCore", L"{5116870F-5A32-421D-B9B3-1BF0D8AF6906}",
     L"{741BC77F-3B1B-4A95-BAEE-C17C9875D538}", L"{20E84AA4-341A-4B5E-9AD9-0E97D75065C5}", L"Ketlar", L"Ketlar.DLL",
     L"KetlarDTM.log"},
    {L"Brunmak", L"bin", L"Brunmak.DTMCore", L"{656B921B-5478-4D1D-9CC4-1359E4E50E5C}",
     L"{91A59DB8-1A6C-48E1-BB51-8A1C44D68160}", L"{030911DB-AA19-4021-8C20-C72915E38753}", L"BrunmakDTM",
     L"BrunmakCDTM.DLL", L"BrunmakDTM.log"},
};
