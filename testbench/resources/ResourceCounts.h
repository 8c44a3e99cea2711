#pragma once

#include <cstddef>

// What the process holds now. Wine's own counters answer 0, so these count for themselves.
namespace testbench {

size_t CountKernelHandles();
// Without device contexts, of which the system keeps a cache. Icons count through their bitmaps.
size_t CountGdiObjects();
// Of the calling thread.
size_t CountTopLevelWindows();
// Without the one kind of block that Wine is known to lose.
size_t CountHeapBytes();
size_t CountResidentBytes();

} // namespace testbench
