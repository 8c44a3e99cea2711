#pragma once

#include "platform/com/Ptr.h"

#include <string_view>

namespace xml {

// A reference to a collection of XDR schemas by namespace, or to nothing.
class SchemaCache {
public:
    SchemaCache() = default;

    static SchemaCache Create();

    explicit operator bool() const { return m_schemas.Get() != nullptr; }

    bool Contains(std::wstring_view namespaceUri) const;
    // Throws when the file is no schema.
    void Add(std::wstring_view namespaceUri, std::wstring_view path) const;

private:
    friend class Document;

    com::Ptr<IDispatch> m_schemas;
};

} // namespace xml
