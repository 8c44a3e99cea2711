#pragma once

#include "platform/xml/Node.h"
#include "platform/xml/Query.h"
#include "platform/xml/SchemaCache.h"

namespace xml {

struct ParseError {
    long code = 0;
    long line = 0;
    long linePosition = 0;
    long filePosition = 0;
    std::wstring reason;
    std::wstring sourceText;
    std::wstring url;
};

class Document : public Node {
public:
    Document() = default;

    // A document without content that loads synchronously, doesn't validate and resolves no externals.
    static Document Create();
    // Create and LoadText in one; empty when the text doesn't parse.
    static Document Parse(std::wstring_view text);

    void ValidateAgainst(const SchemaCache& schemas) const;
    void SetSelectionNamespaces(const Namespaces& namespaces) const;

    // False leaves the reason in LastParseError. A document with a document type is refused.
    bool LoadText(std::wstring_view text) const;
    bool LoadFile(std::wstring_view path) const;
    ParseError LastParseError() const;

    Node Root() const;
    bool DeclaresNamespace(std::wstring_view uri) const;

    // Not yet in the tree.
    Node CreateElement(std::wstring_view name, std::wstring_view namespaceUri = {}) const;

private:
    friend class Node;

    explicit Document(const std::shared_ptr<DocumentState>& state);
};

} // namespace xml
