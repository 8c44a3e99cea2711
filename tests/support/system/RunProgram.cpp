#include "tests/support/system/RunProgram.h"

#include "platform/threading/Handle.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// A machine busy with other test programs may for a moment have no process to spare; a program that is missing
// fails each attempt the same way.
constexpr int StartAttempts = 5;
constexpr std::chrono::seconds BetweenAttempts{1};

PROCESS_INFORMATION Start(std::wstring& commandLine)
{
    DWORD error = 0;
    for (int attempt = 0; attempt < StartAttempts; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(BetweenAttempts);
        STARTUPINFOW startup{sizeof startup};
        PROCESS_INFORMATION started{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                           &started))
            return started;
        error = GetLastError();
    }
    throw std::runtime_error("The program could not be started: error " + std::to_string(error));
}

} // namespace

unsigned long RunProgram(std::wstring commandLine)
{
    const PROCESS_INFORMATION started = Start(commandLine);
    const win::Handle process(started.hProcess);
    const win::Handle thread(started.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    return exitCode;
}
