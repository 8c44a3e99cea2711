#include "platform/com/Dispatch.h"

namespace com {

Ptr<ITypeInfo> LoadTypeInfo(const TypeLibraryId& library, const GUID& type)
{
    Ptr<ITypeLib> types;
    Check(LoadRegTypeLib(library.id, library.major, library.minor, LOCALE_NEUTRAL, types.GetAddressOf()));
    Ptr<ITypeInfo> information;
    Check(types->GetTypeInfoOfGuid(type, information.GetAddressOf()));
    return information;
}

} // namespace com
