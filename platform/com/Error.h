#pragma once

#include <windows.h>

#include <comdef.h>
#include <type_traits>

namespace com {

// Throws a _com_error that carries the thread's error information, if the callee left any.
[[noreturn]] void Throw(HRESULT result);

inline HRESULT Check(HRESULT result)
{
    if (FAILED(result))
        Throw(result);
    return result;
}

// Call only while an exception is being handled.
HRESULT CurrentExceptionResult() noexcept;

// The exception boundary of code that has no log: nothing may unwind into COM or the window manager.
// The work returns an HRESULT or nothing.
template <class Work>
HRESULT Guard(Work&& work) noexcept
{
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            return S_OK;
        } else {
            return work();
        }
    } catch (...) {
        return CurrentExceptionResult();
    }
}

// A whole COM method with one result: checks and clears the result, then stores what the work returns.
template <class Result, class Work>
HRESULT Return(Result* result, Work&& work) noexcept
{
    if (!result)
        return E_POINTER;
    *result = {};
    return Guard([&] { *result = work(); });
}

} // namespace com
