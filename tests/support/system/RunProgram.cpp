#include "tests/support/system/RunProgram.h"

#include "platform/threading/Handle.h"

#include <stdexcept>

unsigned long RunProgram(std::wstring commandLine)
{
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("The program could not be started");
    const win::Handle process(started.hProcess);
    const win::Handle thread(started.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    return exitCode;
}
