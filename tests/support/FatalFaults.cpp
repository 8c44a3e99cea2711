/*
 * Routes crashes, trapped checks and aborts to EndTestProgram, which names the running test,
 * prints a backtrace and kills the process. The vectored handler sees a fault before any handler
 * on the stack and acts only on known codes raised in the project's own modules; the unhandled
 * filter takes whatever nobody else handled.
 */
#include "tests/support/FatalFaults.h"

#include "tests/support/Backtrace.h"
#include "tests/support/Folders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

const char* DescribeFault(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "undefined behaviour (trapped check)";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "division by zero";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    default: return nullptr;
    }
}

// COM's stubs and the window manager swallow faults in the code that they call, so ours are caught beforehand.
// The system's own are left to it, because it probes pointers by touching them.
LONG WINAPI OnFirstChance(EXCEPTION_POINTERS* fault)
{
    const char* description = DescribeFault(fault->ExceptionRecord->ExceptionCode);
    // Goes up two levels: BUILD/bin/Ketlar.dll gives BUILD and matches, while a system DLL gives
    // another folder and its fault goes on to the next handler.
    if (description && ModuleAt(fault->ExceptionRecord->ExceptionAddress).parent_path().parent_path() == BuildFolder())
        EndTestProgram(description, *fault->ContextRecord);
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* fault)
{
    const char* description = DescribeFault(fault->ExceptionRecord->ExceptionCode);
    EndTestProgram(description ? description : "unhandled exception", *fault->ContextRecord);
}

void OnAbort(int)
{
    CONTEXT context{};
    RtlCaptureContext(&context);
    EndTestProgram("abort", context);
}

} // namespace

void EndTestProgram(const char* reason, const CONTEXT& context)
{
    // Null while no test is running; both names are then printed empty.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::printf("[  FATAL   ] %s.%s: %s\n", test ? test->test_suite_name() : "", test ? test->name() : "", reason);
    // Flushed before the walk, so that the reason is out even if the backtrace itself fails.
    std::fflush(nullptr);
    PrintBacktrace(context);
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
    // TerminateProcess is not declared as noreturn; this call keeps the function's own promise.
    std::_Exit(EXIT_FAILURE);
}

void CatchFatalFaults()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    _set_error_mode(_OUT_TO_STDERR);
    AddVectoredExceptionHandler(TRUE, OnFirstChance);
    SetUnhandledExceptionFilter(OnUnhandled);
    std::signal(SIGABRT, OnAbort);
}
