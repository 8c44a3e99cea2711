#pragma once

#include "platform/com/Dispatch.h"

#include <vector>

namespace com {

// Keeps registered type libraries loaded for as long as it lives. Wine's marshaller loads the library of an interface
// for the first proxy or stub made from it, and frees it with the last one. When one thread frees it so while another
// is making a proxy from it, the other reads freed memory inside OLEAUT32. A library that isn't registered is left out.
class TypeLibraryHold {
public:
    explicit TypeLibraryHold(const std::vector<TypeLibraryId>& libraries);

private:
    std::vector<Ptr<ITypeLib>> m_libraries;
};

} // namespace com
