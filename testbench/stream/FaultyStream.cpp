/*
 * Keeps a stream's bytes in a vector and counts its reads, writes and seeks, so that a test can
 * make one of them go wrong. Each of the three asks Admit first, before it touches the content or
 * the position.
 */
#include "testbench/stream/FaultyStream.h"

#include <algorithm>

namespace testbench {

// Counts from the calls made so far: after three calls, index 1 picks the fifth. A second request
// replaces the first.
void FaultyStream::FailCall(size_t index, Fault fault)
{
    m_failingCall = m_calls + index;
    m_fault = fault;
}

bool FaultyStream::Admit(ULONG& size)
{
    if (m_calls++ != m_failingCall)
        return true;
    // Size 0 can't be cut short, so it fails; Seek passes 0 and thus fails with either fault.
    if (m_fault == Fault::Error || size == 0)
        return false;
    --size;
    return true;
}

HRESULT FaultyStream::Advance(ULONG size, ULONG* moved)
{
    m_position += size;
    if (moved)
        *moved = size;
    return S_OK;
}

HRESULT FaultyStream::Read(void* buffer, ULONG size, ULONG* moved)
{
    if (!Admit(size))
        return STG_E_ACCESSDENIED;
    // A position past the end is pulled back to it, which gives a read of 0 bytes and S_OK.
    const auto start = static_cast<size_t>(std::min<std::uint64_t>(m_position, m_content.size()));
    const auto available = static_cast<ULONG>(std::min<size_t>(size, m_content.size() - start));
    std::copy_n(m_content.data() + start, available, static_cast<std::uint8_t*>(buffer));
    return Advance(available, moved);
}

HRESULT FaultyStream::Write(const void* buffer, ULONG size, ULONG* moved)
{
    if (!Admit(size))
        return STG_E_MEDIUMFULL;
    return com::Guard([&] {
        const auto start = static_cast<size_t>(m_position);
        // Only grows; a write past the end fills the gap with zeros.
        m_content.resize(std::max<size_t>(m_content.size(), start + size));
        std::copy_n(static_cast<const std::uint8_t*>(buffer), size, m_content.data() + start);
        return Advance(size, moved);
    });
}

HRESULT FaultyStream::Seek(LARGE_INTEGER offset, DWORD origin, ULARGE_INTEGER* reached)
{
    if (ULONG nothing = 0; !Admit(nothing))
        return STG_E_SEEKERROR;
    if (origin != STREAM_SEEK_CUR)
        m_position = origin == STREAM_SEEK_END ? m_content.size() : 0;
    m_position += offset.QuadPart;
    if (reached)
        reached->QuadPart = m_position;
    return S_OK;
}

} // namespace testbench
