/*
 * Fills and searches a collection of schemas that is held as a plain IDispatch pointer and cast to
 * its own interface for each use. A default-constructed cache holds no collection, so Create has
 * to supply one before Contains or Add is called.
 */
#include "platform/xml/SchemaCache.h"

#include "platform/com/Automation.h"
#include "platform/xml/Document.h"
#include "platform/xml/Msxml.h"

namespace xml {
namespace {

com::Ptr<IXMLDOMSchemaCollection> AsCollection(const com::Ptr<IDispatch>& schemas)
{
    return Cast<IXMLDOMSchemaCollection>(schemas.Get(), SchemaCacheInterface);
}

} // namespace

SchemaCache SchemaCache::Create()
{
    // Built on the first call and shared by all later ones.
    static const KeptFactory factory(SchemaCacheClass);
    SchemaCache cache;
    cache.m_schemas = factory.Create<IXMLDOMSchemaCollection>(SchemaCacheInterface);
    return cache;
}

bool SchemaCache::Contains(std::wstring_view namespaceUri) const
{
    const auto schemas = AsCollection(m_schemas);
    long count = 0;
    com::Check(schemas->get_length(&count));
    // A linear search by position; an empty collection gives false.
    for (long index = 0; index < count; ++index) {
        com::Bstr uri;
        com::Check(schemas->get_namespaceURI(index, uri.Put()));
        if (com::ToString(uri) == namespaceUri)
            return true;
    }
    return false;
}

// The cache reads the file itself, so the file must first load as any document from outside does.
void SchemaCache::Add(std::wstring_view namespaceUri, std::wstring_view path) const
{
    // Fails before the collection is touched. The loaded document is dropped, as only the path is
    // passed on.
    if (!Document::Create().LoadFile(path))
        com::Throw(E_INVALIDARG);
    com::Check(AsCollection(m_schemas)->add(com::Bstr(namespaceUri), com::TextVariant(path)));
}

} // namespace xml
