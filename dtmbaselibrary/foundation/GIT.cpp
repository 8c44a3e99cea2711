/*
 * Puts interface pointers into COM's global interface table and removes them by cookie, creating
 * the table object on first use.
 */
#include "dtmbaselibrary/foundation/GIT.h"

#include "dtmbaselibrary/foundation/BaseException.h"

CGIT& CGIT::GetInstance()
{
    static CGIT table;
    return table;
}

DWORD CGIT::RegisterInterface(IUnknown* object, const IID& id)
{
    DWORD cookie = 0;
    if (FAILED(Table()->RegisterInterfaceInGlobal(object, id, &cookie)))
        throw CBaseException("CGIT::RegisterInterface", ErrorCode::GitRegistrationFailed);
    return cookie;
}

void CGIT::RevokeInterface(DWORD cookie) noexcept
{
    // Table() can throw, and an exception must not leave a noexcept function.
    if (cookie != 0)
        com::Guard([&] { Table()->RevokeInterfaceFromGlobal(cookie); });
}

com::Ptr<IGlobalInterfaceTable> CGIT::Table()
{
    const std::scoped_lock lock(m_mutex);
    // A failed creation leaves m_table null, so the next call tries again.
    if (!m_table)
        CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_ALL, IID_PPV_ARGS(m_table.GetAddressOf()));
    if (!m_table)
        com::Throw(E_POINTER);
    return m_table;
}
