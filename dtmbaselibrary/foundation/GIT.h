#pragma once

#include "platform/com/Ptr.h"

#include <atomic>
#include <mutex>

// The process's global interface table, through which interface pointers reach other threads. Cookie 0 is "none".
class CGIT {
public:
    static CGIT& GetInstance();

    DWORD RegisterInterface(IUnknown* object, const IID& id);
    void RevokeInterface(DWORD cookie) noexcept;

    // Valid on the calling thread only. Null when the table can't give it, and then the answer says why: the
    // table's own, or S_FALSE for cookie 0.
    template <class Interface>
    com::Ptr<Interface> GetInterface(DWORD cookie, HRESULT& answer)
    {
        com::Ptr<Interface> result;
        answer = cookie == 0 ? S_FALSE : Table()->GetInterfaceFromGlobal(cookie, IID_PPV_ARGS(result.GetAddressOf()));
        if (FAILED(answer))
            result.Reset();
        return result;
    }
    template <class Interface>
    com::Ptr<Interface> GetInterface(DWORD cookie)
    {
        HRESULT ignored = S_OK;
        return GetInterface<Interface>(cookie, ignored);
    }

private:
    com::Ptr<IGlobalInterfaceTable> Table();

    std::mutex m_mutex;
    com::Ptr<IGlobalInterfaceTable> m_table;
};

inline CGIT& GetGIT()
{
    return CGIT::GetInstance();
}

// Owns one entry of the table. Any thread may use it.
template <class Interface>
class CGlobalInterface {
public:
    CGlobalInterface() = default;
    explicit CGlobalInterface(Interface* object) { Reset(object); }
    CGlobalInterface(CGlobalInterface&& other) noexcept : m_cookie(other.m_cookie.exchange(0)) {}
    CGlobalInterface& operator=(CGlobalInterface&& other) noexcept
    {
        Adopt(other.m_cookie.exchange(0));
        return *this;
    }
    ~CGlobalInterface() { Adopt(0); }

    explicit operator bool() const { return m_cookie != 0; }

    // Valid on the calling thread only; null when there is none, and then the answer says why.
    com::Ptr<Interface> Get(HRESULT& answer) const { return GetGIT().GetInterface<Interface>(m_cookie, answer); }
    com::Ptr<Interface> Get() const { return GetGIT().GetInterface<Interface>(m_cookie); }

    // Keeps the old entry when the new one is refused.
    void Reset(Interface* object = nullptr)
    {
        Adopt(object ? GetGIT().RegisterInterface(object, __uuidof(Interface)) : 0);
    }

private:
    void Adopt(DWORD cookie) noexcept
    {
        if (const DWORD old = m_cookie.exchange(cookie))
            GetGIT().RevokeInterface(old);
    }

    std::atomic<DWORD> m_cookie = 0;
};
