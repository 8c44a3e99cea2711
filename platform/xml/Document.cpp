#include "platform/xml/Document.h"

#include "platform/xml/Msxml.h"
#include "platform/xml/Prolog.h"

#include <functional>

namespace xml {
namespace {

IXMLDOMDocument2& DomOf(const std::shared_ptr<DocumentState>& state)
{
    if (!state)
        com::Throw(E_POINTER);
    return *state->dom.Get();
}

constexpr wchar_t DocumentTypeRefused[] = L"A document with a document type is not accepted";

// Text that is not a document gives S_FALSE on Windows and an error under Wine.
bool Loaded(HRESULT result, VARIANT_BOOL success)
{
    return result == S_OK && success != VARIANT_FALSE;
}

bool HasDocumentType(IXMLDOMDocument2& dom)
{
    com::Ptr<IXMLDOMDocumentType> type;
    return FAILED(dom.get_doctype(type.GetAddressOf())) || type;
}

// No document of ours has a document type, and one from outside may hide in it entities that grow a short text into
// gigabytes as it is read, or name definitions elsewhere. So a text whose prolog holds one never reaches the parser,
// which would spend seconds on the entities before anyone could look. A document that the parser still finds one in,
// in an encoding that the prolog check does not read, is refused before anything reads it.
bool LoadUntyped(DocumentState& state, bool typed, const std::function<HRESULT(VARIANT_BOOL*)>& parse)
{
    state.refusal.clear();
    if (!typed) {
        VARIANT_BOOL success = VARIANT_FALSE;
        const HRESULT result = parse(&success);
        if (!Loaded(result, success))
            return false;
        if (!HasDocumentType(*state.dom.Get()))
            return true;
    }
    state.refusal = DocumentTypeRefused;
    return false;
}

} // namespace

Document::Document(const std::shared_ptr<DocumentState>& state) : Node({state, state->dom.Get()}, state) {}

Document Document::Create()
{
    static const KeptFactory factory(DocumentClass);
    const auto state = std::make_shared<DocumentState>();
    state->dom = factory.Create<IXMLDOMDocument2>(DocumentInterface);
    com::Check(state->dom->put_async(VARIANT_FALSE));
    com::Check(state->dom->put_validateOnParse(VARIANT_FALSE));
    com::Check(state->dom->put_resolveExternals(VARIANT_FALSE));
    // Wine's parser takes the setting and ignores it, and not every parser knows it; the check of the prolog in
    // LoadUntyped refuses a document type everywhere.
    state->dom->setProperty(com::Bstr(L"ProhibitDTD"), com::Variant(true));
    com::Check(state->dom->setProperty(com::Bstr(L"SelectionLanguage"), com::TextVariant(L"XPath")));
    return Document(state);
}

Document Document::Parse(std::wstring_view text)
{
    const Document document = Create();
    return document.LoadText(text) ? document : Document();
}

void Document::ValidateAgainst(const SchemaCache& schemas) const
{
    com::Check(DomOf(State()).putref_schemas(com::Variant(schemas.m_schemas.Get())));
    com::Check(DomOf(State()).put_validateOnParse(VARIANT_TRUE));
}

void Document::SetSelectionNamespaces(const Namespaces& namespaces) const
{
    DomOf(State());
    State()->namespaces = namespaces;
}

bool Document::LoadText(std::wstring_view text) const
{
    IXMLDOMDocument2& dom = DomOf(State());
    return LoadUntyped(*State(), OpensWithDocumentType(text),
                       [&](VARIANT_BOOL* success) { return dom.loadXML(com::Bstr(text), success); });
}

bool Document::LoadFile(std::wstring_view path) const
{
    IXMLDOMDocument2& dom = DomOf(State());
    return LoadUntyped(*State(), FileOpensWithDocumentType(path),
                       [&](VARIANT_BOOL* success) { return dom.load(com::TextVariant(path), success); });
}

ParseError Document::LastParseError() const
{
    DomOf(State());
    if (!State()->refusal.empty())
        return {.code = E_FAIL, .reason = State()->refusal};
    com::Ptr<IXMLDOMParseError> report;
    com::Check(DomOf(State()).get_parseError(report.GetAddressOf()));
    const auto text = [&](auto getter) {
        com::Bstr value;
        (report.Get()->*getter)(value.Put());
        return com::ToString(value);
    };

    // Wine implements only some of these; the others stay empty.
    ParseError error;
    report->get_errorCode(&error.code);
    report->get_line(&error.line);
    report->get_linepos(&error.linePosition);
    report->get_filepos(&error.filePosition);
    error.reason = text(&IXMLDOMParseError::get_reason);
    error.sourceText = text(&IXMLDOMParseError::get_srcText);
    error.url = text(&IXMLDOMParseError::get_url);
    return error;
}

Node Document::Root() const
{
    com::Ptr<IXMLDOMElement> root;
    com::Check(DomOf(State()).get_documentElement(root.GetAddressOf()));
    return Wrap(root);
}

// Wine's collection of namespaces lists only those of the root element.
bool Document::DeclaresNamespace(std::wstring_view uri) const
{
    if (uri.find(L'\'') != uri.npos)
        return false;
    const std::wstring test = L"[namespace::*[.='" + std::wstring(uri) + L"']]";
    return !SelectXPath(L"/*" + test).empty() || !SelectXPath(L"//*" + test).empty();
}

Node Document::CreateElement(std::wstring_view name, std::wstring_view namespaceUri) const
{
    if (namespaceUri.empty()) {
        com::Ptr<IXMLDOMElement> element;
        com::Check(DomOf(State()).createElement(com::Bstr(name), element.GetAddressOf()));
        return Wrap(element);
    }
    com::Ptr<IXMLDOMNode> element;
    const com::Variant type(static_cast<long>(NODE_ELEMENT));
    com::Check(DomOf(State()).createNode(type, com::Bstr(name), com::Bstr(namespaceUri), element.GetAddressOf()));
    return Wrap(element);
}

} // namespace xml
