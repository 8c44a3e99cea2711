#pragma once

#include <windows.h>

#include <memory>

namespace win {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

using Handle = std::unique_ptr<void, HandleCloser>;

// Windows reports a failure with either of two values; both become an empty Handle.
inline Handle AdoptHandle(HANDLE handle)
{
    return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

} // namespace win
