/*
 * Creates an unnamed, unsignalled event, and throws the Windows error as an HRESULT on failure.
 */
#include "platform/threading/Event.h"

#include "platform/com/Error.h"

namespace win {

Event::Event(Kind kind) : m_handle(CreateEventW(nullptr, kind == Kind::ManualReset, FALSE, nullptr))
{
    if (!m_handle)
        com::Throw(HRESULT_FROM_WIN32(GetLastError()));
}

} // namespace win
