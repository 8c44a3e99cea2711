/*
 * Turns text or a file into a parsed document, checked on request against a schema cache that the
 * loader keeps between calls. Both public load methods run through Load, which creates the
 * document, attaches the schemas, parses, applies the extra check and sets the selection
 * namespaces. A failed parse or check leaves its report in m_lastError and throws; IsValid turns
 * the exception into a logged warning and false, Validate into a new exception that names the
 * caller. One recursive mutex guards the cache, the last error and the extra check. Schemas have
 * to be added before a validating load, which otherwise goes ahead with only a warning.
 */
#include "dtmbaselibrary/foundation/XMLLoader.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/Paths.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"

#include <sstream>

namespace {

std::wstring FormatParseError(const xml::ParseError& error)
{
    std::wostringstream report;
    // Without the switch back to decimal, the line number and positions that follow would be
    // printed in hexadecimal too.
    report << L"Error #: " << std::hex << error.code << std::dec;
    report << L"\n Line #: " << error.line << L"\n LinePos #: " << error.linePosition;
    report << L"\n Position in File #: " << error.filePosition;
    if (!error.reason.empty())
        report << L"\n Reason in File #: " << error.reason;
    if (!error.sourceText.empty())
        report << L"\n Source Text #: " << error.sourceText;
    if (!error.url.empty())
        report << L"\n Document URL #: " << error.url;
    return report.str();
}

std::wstring FormatValidationFailure(const CLocation& name, const CBaseException& error)
{
    return L"XML validation at -->" + name.Text() + L"<-- failed!\n" + error.GetDetails();
}

// Appends to paths, so the recursive calls all fill one list. A folder that can't be searched adds
// nothing and raises no error.
void CollectSchemaFiles(const std::wstring& folder, bool recursive, std::vector<std::wstring>& paths)
{
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(CombineFilePath(folder, L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // Closes the search handle on each way out, also when a recursive call or push_back throws.
    const std::unique_ptr<void, decltype(&FindClose)> owner(search, FindClose);
    do {
        const std::wstring name = entry.cFileName;
        const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // This leaves out "." and "..", through which the recursion would enter the same folders
        // again and again, and with them each other name that starts with a dot.
        if (name.starts_with(L'.'))
            continue;
        // A folder named old.xml is not taken for a schema: without recursive it fits neither
        // branch. Lowering the name first lets Types.XML match as well.
        if (isFolder && recursive)
            CollectSchemaFiles(CombineFilePath(folder, name), recursive, paths);
        else if (!isFolder && CStringUtilities::ToLower(name).ends_with(L".xml"))
            paths.push_back(CombineFilePath(folder, name));
    } while (FindNextFileW(search, &entry));
}

} // namespace

xml::Document CXMLLoader::LoadFromString(const std::wstring& text, Validation validation,
                                         const CNamespaceManager& namespaces)
{
    return Load("CXMLLoaderImpl::LoadFromString", &xml::Document::LoadText, text, validation, namespaces);
}

xml::Document CXMLLoader::LoadFromFile(const std::wstring& path, Validation validation,
                                       const CNamespaceManager& namespaces)
{
    return Load("CXMLLoaderImpl::LoadFromFile", &xml::Document::LoadFile, path, validation, namespaces);
}

xml::Document CXMLLoader::Load(const CLocation& location, Parser parse, const std::wstring& source,
                               Validation validation, const CNamespaceManager& namespaces)
{
    // Held through the whole parse, so AddSchemas or Reset on another thread can't change the
    // cache halfway, and documents load one at a time. As the mutex is recursive, a schema check
    // may call the loader again on this thread.
    const std::scoped_lock lock(m_mutex);
    xml::Document document = CreateDOMDocument(validation);
    const bool parsed = (document.*parse)(source);
    // Evaluated from left to right, so the extra check sees only a document that has parsed, and
    // only when validation is on.
    if (!parsed || (validation == Validation::On && m_schemaCheck && !m_schemaCheck(document))) {
        m_lastError = FormatParseError(document.LastParseError());
        throw CBaseException(location, ErrorCode::InvalidXmlFormat, m_lastError);
    }
    namespaces.SetSelectionNamespaces(document);
    return document;
}

xml::Document CXMLLoader::CreateDOMDocument(Validation validation) const
{
    xml::Document document;
    if (FAILED(com::Guard([&] { document = xml::Document::Create(); })))
        throw CBaseException("CXMLLoaderImpl::CreateDOMDocument", ErrorCode::ComObjectCreationFailed,
                             L"CLSID_DOMDocument30");

    // This comes before the parse because MSXML validates while it loads, not afterwards.
    if (validation == Validation::On && m_schemas)
        document.ValidateAgainst(m_schemas);
    else if (validation == Validation::On)
        GetLogger().Log(LogLevel::Warning, L"", "CXMLLoaderImpl::LoadFromString",
                        L"XML validation not possible. Schema cache is not available yet!");
    return document;
}

bool CXMLLoader::IsValid(const CLocation& name, const std::wstring& text, Validation validation)
{
    // The loaded document is dropped; what counts is whether LoadFromString threw, which
    // CollectErrors reports as a set or unset exception.
    const CBaseException error = CollectErrors(std::wstring(), [&] { LoadFromString(text, validation); });
    if (error.IsSet())
        GetLogger().Log(LogLevel::Warning, L"", "CXMLLoaderImpl::IsValid", error.GetDescription(),
                        FormatValidationFailure(name, error));
    return !error.IsSet();
}

void CXMLLoader::Validate(const CLocation& name, const std::wstring& text, Validation validation)
{
    const CBaseException error = CollectErrors(std::wstring(), [&] { LoadFromString(text, validation); });
    // The code is InvalidXmlFormat whatever made the load fail, even ComObjectCreationFailed; the
    // first error's details go into the text.
    if (error.IsSet())
        throw CBaseException("CXMLLoaderImpl::Validate", ErrorCode::InvalidXmlFormat,
                             FormatValidationFailure(name, error));
}

void CXMLLoader::CheckNamespace(const xml::Document& document, const std::wstring& uri)
{
    if (!document.DeclaresNamespace(uri))
        throw CBaseException("CXMLLoaderImpl::CheckNamespace", ErrorCode::InvalidXmlFormat, uri);
}

bool CXMLLoader::LoadSchemas(const std::wstring& folder, bool recursive)
{
    std::vector<std::wstring> paths;
    CollectSchemaFiles(folder, recursive, paths);
    return AddSchemas(paths);
}

bool CXMLLoader::LoadSchemaFiles(const std::wstring& folder, const std::vector<std::wstring>& names)
{
    std::vector<std::wstring> paths = names;
    for (std::wstring& path : paths)
        path = CombineFilePath(folder, path);
    return AddSchemas(paths);
}

bool CXMLLoader::AddSchemas(const std::vector<std::wstring>& paths)
{
    const std::scoped_lock lock(m_mutex);
    m_lastError.clear();
    // The cache is created on first need and then kept, so later calls add to it, or to one handed
    // in through SetSchemaCache. If creation fails, no path is tried.
    if (!m_schemas && FAILED(com::Guard([this] { m_schemas = xml::SchemaCache::Create(); })))
        return false;
    bool added = false;
    // AddSchema stands to the left of || so that it runs for each path. The other way round, the
    // first success would keep the remaining schemas from being added.
    for (const std::wstring& path : paths)
        added = AddSchema(path) || added;
    return added;
}

bool CXMLLoader::AddSchema(const std::wstring& path)
{
    // For C:\schemas\Types.xml the key is x-schema:Types.xml. The folder plays no part, so once
    // this key is in the cache, a Types.xml from another folder is skipped and counts as not
    // added.
    const std::wstring uri = L"x-schema:" + CStringUtilities::GetAfterLast(path, L"\\");
    if (m_schemas.Contains(uri))
        return false;
    // A schema that fails is logged with its path and returns false, so AddSchemas carries on with
    // the next one.
    const CBaseException error = CollectErrors("CXMLLoaderImpl::AddSchema", [&] { m_schemas.Add(uri, path); });
    if (error.IsSet()) {
        LogException(L"", error);
        GetLogger().Write(path);
    }
    return !error.IsSet();
}

xml::SchemaCache CXMLLoader::GetSchemaCache() const
{
    const std::scoped_lock lock(m_mutex);
    return m_schemas;
}

void CXMLLoader::SetSchemaCache(xml::SchemaCache schemas)
{
    const std::scoped_lock lock(m_mutex);
    m_schemas = std::move(schemas);
}

std::wstring CXMLLoader::GetLastErrorText() const
{
    const std::scoped_lock lock(m_mutex);
    return m_lastError;
}

void CXMLLoader::Reset()
{
    const std::scoped_lock lock(m_mutex);
    m_lastError.clear();
    // The next AddSchemas creates a new cache; until then, validating loads only log their
    // warning.
    m_schemas = {};
}

void CXMLLoader::SetSchemaCheck(std::function<bool(const xml::Document&)> check)
{
    const std::scoped_lock lock(m_mutex);
    m_schemaCheck = std::move(check);
}

CXMLLoader& GetXMLLoader()
{
    // Constructed on the first call, and just once even if several threads arrive together.
    static CXMLLoader loader;
    return loader;
}
