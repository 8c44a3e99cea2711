/*
 * Walks a thread's stack from a captured context and prints each frame as a module name and an
 * offset into it. PrintBacktrace works on its own copy of the context, which StepToCaller rewrites
 * to the caller's registers until a read fails, the program counter is zero or 40 frames are
 * printed.
 */
#include "tests/support/Backtrace.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr int MostFrames = 40;

HMODULE ModuleHandleAt(const void* address)
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
    return module;
}

// ReadProcessMemory returns failure for a bad address, where a plain read would fault in the
// middle of the backtrace.
bool ReadStack(std::uintptr_t address, auto& value)
{
    return ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<void*>(address), &value, sizeof value, nullptr);
}

#ifdef _WIN64
std::uintptr_t ProgramCounter(const CONTEXT& context)
{
    return context.Rip;
}

bool StepToCaller(CONTEXT& context)
{
    DWORD64 base = 0;
    if (auto* function = RtlLookupFunctionEntry(context.Rip, &base, nullptr)) {
        void* handlerData = nullptr;
        DWORD64 frame = 0;
        RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, function, &context, &handlerData, &frame, nullptr);
    } else if (ReadStack(context.Rsp, context.Rip)) {
        // A function without an unwind entry is a leaf: its return address lies at the stack
        // pointer, and popping it completes the step.
        context.Rsp += sizeof context.Rip;
    } else {
        return false;
    }
    return true;
}
#else
std::uintptr_t ProgramCounter(const CONTEXT& context)
{
    return context.Eip;
}

bool StepToCaller(CONTEXT& context)
{
    // Eip is read first, since reading the caller's Ebp overwrites the address that both reads
    // start from.
    return ReadStack(context.Ebp + sizeof context.Ebp, context.Eip) && ReadStack(context.Ebp, context.Ebp);
}
#endif

void PrintFrame(std::uintptr_t address)
{
    const auto* pointer = reinterpret_cast<const void*>(address);
    // Outside any module the base is null, so the whole address is printed after an empty name.
    const auto offset = address - reinterpret_cast<std::uintptr_t>(ModuleHandleAt(pointer));
    std::printf("  at %s+0x%zx\n", ModuleAt(pointer).filename().string().c_str(), offset);
}

} // namespace

std::filesystem::path ModuleAt(const void* address)
{
    wchar_t file[MAX_PATH]{};
    if (const HMODULE module = ModuleHandleAt(address))
        GetModuleFileNameW(module, file, MAX_PATH);
    return file;
}

void PrintBacktrace(CONTEXT context)
{
    PrintFrame(ProgramCounter(context));
    // A return address lies just past its call, possibly on the next line.
    for (int depth = 1; depth < MostFrames && StepToCaller(context) && ProgramCounter(context) != 0; ++depth)
        PrintFrame(ProgramCounter(context) - 1);
}
