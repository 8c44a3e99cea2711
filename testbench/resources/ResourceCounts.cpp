/*
 * Measures the process's handles, GDI objects, windows, heap and memory, mostly by probing or
 * walking the system's tables. The results are meant for comparing two moments and not as exact
 * totals, since some counts leave out known noise.
 */
#include "testbench/resources/ResourceCounts.h"

#include <windows.h>

#include <array>
#include <psapi.h>
#include <span>

namespace testbench {
namespace {

// Handle values are multiples of 4, so the range up to 0x4000 takes 4096 probes. Handles above it
// aren't counted.
constexpr UINT_PTR HandleStep = 4;
constexpr UINT_PTR LastHandle = 0x4000;
// Wine 8 loses one such table of its own for each stub of a dual interface.
constexpr size_t StubTableSize = 2 * sizeof(DWORD) + 256 * sizeof(void*);

BOOL CALLBACK CountOne(HWND, LPARAM count)
{
    ++*reinterpret_cast<size_t*>(count);
    return TRUE;
}

size_t CountBusyBytes(HANDLE heap)
{
    size_t bytes = 0;
    HeapLock(heap);
    // A zeroed entry starts the walk, and the lock keeps other threads from changing the heap
    // during it. Busy blocks of exactly the stub table's size, 2056 bytes in a 64-bit process, are
    // skipped whoever owns them.
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);)
        bytes += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0 && entry.cbData != StubTableSize ? entry.cbData : 0;
    HeapUnlock(heap);
    return bytes;
}

} // namespace

size_t CountKernelHandles()
{
    size_t count = 0;
    DWORD flags = 0;
    for (UINT_PTR value = HandleStep; value <= LastHandle; value += HandleStep)
        count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
    return count;
}

// Wine takes a bare place in its table for a handle.
size_t CountGdiObjects()
{
    size_t count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (UINT_PTR index = 1; index <= MAXWORD; ++index) {
        const DWORD type = GetObjectType(reinterpret_cast<HGDIOBJ>(index));
        count += type != 0 && type != OBJ_DC ? 1 : 0;
    }
    return count;
}

size_t CountTopLevelWindows()
{
    size_t count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountOne, reinterpret_cast<LPARAM>(&count));
    return count;
}

size_t CountHeapBytes()
{
    std::array<HANDLE, 64> heaps{};
    size_t bytes = 0;
    for (const HANDLE heap : std::span(heaps).first(GetProcessHeaps(heaps.size(), heaps.data())))
        bytes += CountBusyBytes(heap);
    return bytes;
}

size_t CountResidentBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // Counts the pages now in memory, shared ones included, so it can fall without anything being
    // freed.
    return counters.WorkingSetSize;
}

} // namespace testbench
