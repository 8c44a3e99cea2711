/*
 * Fetches a class factory and pins the DLL that implements it until the process ends.
 */
#include "platform/xml/Msxml.h"

namespace xml {

KeptFactory::KeptFactory(const CLSID& classId)
{
    com::Check(CoGetClassObject(classId, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(m_factory.GetAddressOf())));

    // A COM object starts with the pointer to its virtual table, and that address identifies the
    // module to pin.
    const wchar_t* virtualTable = *reinterpret_cast<const wchar_t* const*>(m_factory.Get());
    HMODULE msxml = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN, virtualTable,
                            &msxml))
        com::Throw(HRESULT_FROM_WIN32(GetLastError()));
}

} // namespace xml
