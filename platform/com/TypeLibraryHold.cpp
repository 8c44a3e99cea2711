/*
 * Looks up each listed library in the registry at construction and keeps a reference to those that
 * load until destruction.
 */
#include "platform/com/TypeLibraryHold.h"

namespace com {

TypeLibraryHold::TypeLibraryHold(const std::vector<TypeLibraryId>& libraries)
{
    for (const TypeLibraryId& library : libraries) {
        Ptr<ITypeLib> loaded;
        if (SUCCEEDED(LoadRegTypeLib(library.id, library.major, library.minor, LOCALE_NEUTRAL, loaded.GetAddressOf())))
            m_libraries.push_back(std::move(loaded));
    }
}

} // namespace com
