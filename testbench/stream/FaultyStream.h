#pragma once

#include "platform/com/ComObject.h"

#include <cstdint>
#include <vector>

namespace testbench {

// A project's stream in memory, one of whose reads, writes or seeks goes wrong on request.
class FaultyStream final : public com::ComObject<com::Chain<IStream, ISequentialStream>> {
public:
    enum class Fault {
        Error,        // the call fails and does nothing
        OneByteShort, // a read or write says S_OK and leaves out its last byte; a seek fails
    };

    explicit FaultyStream(std::vector<std::uint8_t> content = {}) : m_content(std::move(content)) {}

    // Counts from 0, the next call.
    void FailCall(size_t index, Fault fault = Fault::Error);
    bool HasFailed() const { return m_calls > m_failingCall; }

    const std::vector<std::uint8_t>& Content() const { return m_content; }
    std::uint64_t Position() const { return m_position; }
    void SetPosition(std::uint64_t position) { m_position = position; }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* moved) override;
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* moved) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER offset, DWORD origin, ULARGE_INTEGER* reached) override;

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    // False when the call is to fail; otherwise it may have shortened the size.
    bool Admit(ULONG& size);
    HRESULT Advance(ULONG size, ULONG* moved);

    std::vector<std::uint8_t> m_content;
    std::uint64_t m_position = 0;
    size_t m_calls = 0;
    size_t m_failingCall = SIZE_MAX;
    Fault m_fault = Fault::Error;
};

} // namespace testbench
