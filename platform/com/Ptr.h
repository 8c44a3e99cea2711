#pragma once

#include "platform/com/Error.h"

#include <wrl/client.h>

namespace com {

// Mind Attach: this toolchain's version adds a reference. Receive a counted pointer through GetAddressOf instead.
template <class T>
using Ptr = Microsoft::WRL::ComPtr<T>;

// Null when there is no object or it lacks the interface.
template <class Interface>
Ptr<Interface> Query(IUnknown* object)
{
    Ptr<Interface> result;
    if (object)
        object->QueryInterface(IID_PPV_ARGS(result.GetAddressOf()));
    return result;
}

template <class Interface>
Ptr<Interface> CreateInstance(const CLSID& classId, DWORD context = CLSCTX_ALL)
{
    Ptr<Interface> result;
    Check(CoCreateInstance(classId, nullptr, context, IID_PPV_ARGS(result.GetAddressOf())));
    return result;
}

} // namespace com
