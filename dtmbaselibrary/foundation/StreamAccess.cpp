/*
 * Wraps the IStream calls so that a short transfer comes back as an error code instead of passing
 * for success.
 */
#include "dtmbaselibrary/foundation/StreamAccess.h"

HRESULT ReadExactly(IStream& stream, void* buffer, ULONG size)
{
    // A size of 0 doesn't reach the stream, so the buffer may be null then.
    ULONG moved = 0;
    const HRESULT result = size == 0 ? S_OK : stream.Read(buffer, size, &moved);
    return result == S_OK && moved != size ? STG_E_READFAULT : result;
}

HRESULT WriteExactly(IStream& stream, const void* buffer, ULONG size)
{
    ULONG moved = 0;
    const HRESULT result = size == 0 ? S_OK : stream.Write(buffer, size, &moved);
    return result == S_OK && moved != size ? STG_E_WRITEFAULT : result;
}

HRESULT SeekStream(IStream& stream, std::uint64_t offset, STREAM_SEEK origin, std::uint64_t* position)
{
    ULARGE_INTEGER reached{};
    const HRESULT result = stream.Seek({.QuadPart = static_cast<LONGLONG>(offset)}, origin, &reached);
    if (position)
        *position = reached.QuadPart;
    return result;
}

HRESULT CheckBytesLeft(IStream& stream, std::uint64_t size)
{
    std::uint64_t position = 0;
    std::uint64_t end = 0;
    HRESULT result = SeekStream(stream, 0, STREAM_SEEK_CUR, &position);
    if (result == S_OK)
        result = SeekStream(stream, 0, STREAM_SEEK_END, &end);
    // Goes back before the verdict, so the position is the same for either answer.
    if (result == S_OK)
        result = SeekStream(stream, position, STREAM_SEEK_SET);
    // Subtracting can't overflow as position + size could: at 8 of 20, 12 bytes pass and 13 fail.
    return result == S_OK && (position > end || size > end - position) ? STG_E_READFAULT : result;
}
