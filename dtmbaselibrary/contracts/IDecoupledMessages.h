#pragma once

#include <windows.h>

#include <string>

inline constexpr UINT ShutdownMessage = 0x8063;
// Its text is the invoke id of the user interface to close.
inline constexpr UINT CloseRequestMessage = 0x8064;

// The owner of a CMessageDecoupler, which calls it on the frame's thread.
class IDecoupledMessages {
public:
    virtual ~IDecoupledMessages() = default;

    virtual void OnDecoupledMessage(UINT message, const std::wstring& text) = 0;
    // The last call. It may destroy the owner and the decoupler.
    virtual void OnDecouplerDestroyed() = 0;
};
