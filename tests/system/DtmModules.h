#pragma once

#include "tests/support/Folders.h"

#include <ostream>

// The identity under which frames and stored projects know a DTM DLL.
struct DtmModule {
    std::wstring name;
    std::wstring folder; // below the build folder
    std::wstring progId;
    std::wstring classId;
    std::wstring libraryId;
    std::wstring interfaceId;
    std::wstring appIdName;
    std::wstring appIdKey;
    std::wstring logFile;

    std::wstring Dll() const { return name + L".dll"; }
    std::filesystem::path Path() const { return BuildFolder() / folder / Dll(); }
    std::filesystem::path LogPath() const { return BuildFolder() / folder / logFile; }
};

inline void PrintTo(const DtmModule& module, std::ostream* stream)
{
    *stream << std::filesystem::path(module.name).string();
}

inline const DtmModule TestDeviceModule = {L"TestDevice",
                                           L"testbench",
                                           L"TestDevice.DTMCore",
                                           L"{7B0E52C4-3A61-4F0D-9C57-1D6E8A40B2F1}",
                                           L"{7B0E52C5-3A61-4F0D-9C57-1D6E8A40B2F1}",
                                           L"{7B0E52C6-3A61-4F0D-9C57-1D6E8A40B2F1}",
                                           L"TestDeviceDTM",
                                           L"TestDevice.DLL",
                                           L"TestDevice.log"};

inline const DtmModule DtmModules[] = {
    TestDeviceModule,
};
