#pragma once

#include "tests/support/Backtrace.h"

#include <filesystem>

// The build folder of the running test program, with the shipped DLLs in bin/ and the others in testbench/.
inline std::filesystem::path BuildFolder()
{
    return ModuleAt(GetModuleHandleW(nullptr)).parent_path().parent_path();
}

inline std::filesystem::path ProjectFolder()
{
    return BuildFolder().parent_path().parent_path();
}
