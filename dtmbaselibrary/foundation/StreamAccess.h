#pragma once

#include <cstdint>
#include <objidl.h>

// Whole transfers on a stream that is not ours. Anything but S_OK is a failure: S_FALSE too, and a stream that says
// S_OK and moves fewer bytes gets a result of ours.

HRESULT ReadExactly(IStream& stream, void* buffer, ULONG size);
HRESULT WriteExactly(IStream& stream, const void* buffer, ULONG size);
HRESULT SeekStream(IStream& stream, std::uint64_t offset, STREAM_SEEK origin, std::uint64_t* position = nullptr);

// Ask before allocating a length that the stream itself announced. The position doesn't change.
HRESULT CheckBytesLeft(IStream& stream, std::uint64_t size);
