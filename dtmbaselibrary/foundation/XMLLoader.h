#pragma once

#include "dtmbaselibrary/foundation/Location.h"
#include "dtmbaselibrary/foundation/NamespaceManager.h"

#include <functional>
#include <mutex>

enum class Validation { Off, On };

// Parses documents and validates them against the frame's schemas. Any thread may use it. A document is read as it
// stands: one with a document type is refused, and the parser is told to resolve nothing that a document names
// elsewhere, so validation has only the schemas of the cache.
class CXMLLoader {
public:
    // Both throw InvalidXmlFormat, with the parser's report as details.
    xml::Document LoadFromString(const std::wstring& text, Validation validation,
                                 const CNamespaceManager& namespaces = GetNullNamespaceManager());
    xml::Document LoadFromFile(const std::wstring& path, Validation validation,
                               const CNamespaceManager& namespaces = GetNullNamespaceManager());

    // The name says in the warning, or in the exception's details, who was validating.
    bool IsValid(const CLocation& name, const std::wstring& text, Validation validation = Validation::On);
    void Validate(const CLocation& name, const std::wstring& text, Validation validation = Validation::On);
    static void CheckNamespace(const xml::Document& document, const std::wstring& uri);

    // True when at least one schema was new to the cache.
    bool LoadSchemas(const std::wstring& folder, bool recursive);
    bool LoadSchemaFiles(const std::wstring& folder, const std::vector<std::wstring>& names);

    xml::SchemaCache GetSchemaCache() const;
    void SetSchemaCache(xml::SchemaCache schemas);
    std::wstring GetLastErrorText() const;
    void Reset();

    // A further test that a validated document must pass. Wine's MSXML enforces no XDR schema, so this is how a test
    // makes a schema refuse a document. Reset leaves it in place.
    void SetSchemaCheck(std::function<bool(const xml::Document&)> check);

private:
    using Parser = bool (xml::Document::*)(std::wstring_view) const;

    xml::Document Load(const CLocation& location, Parser parse, const std::wstring& source, Validation validation,
                       const CNamespaceManager& namespaces);
    xml::Document CreateDOMDocument(Validation validation) const;
    bool AddSchemas(const std::vector<std::wstring>& paths);
    bool AddSchema(const std::wstring& path);

    mutable std::recursive_mutex m_mutex;
    std::wstring m_lastError;
    xml::SchemaCache m_schemas;
    std::function<bool(const xml::Document&)> m_schemaCheck;
};

CXMLLoader& GetXMLLoader();
