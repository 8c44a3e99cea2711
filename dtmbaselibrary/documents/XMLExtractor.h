#pragma once

#include "dtmbaselibrary/foundation/NamespaceManager.h"
#include "dtmbaselibrary/foundation/XMLUtilities.h"

#include <cstdint>

// Reads the values of a communication document of any protocol. A required one that is missing throws MissingAttribute.
class CXMLExtractor {
public:
    void LoadXML(const std::wstring& text);

    bool Contains(const std::wstring& query) const;
    // Empty when an optional node is missing.
    xml::Node GetNode(const std::wstring& query, Presence presence) const;
    std::wstring GetCommunicationReference() const;

protected:
    // How error locations name the three methods.
    struct MethodNames {
        const char* loadXml;
        const char* contains;
        const char* getNode;
    };

    CXMLExtractor(const MethodNames& names, const CNamespaceManager& namespaces)
        : m_names(names), m_namespaces(namespaces)
    {}

    std::wstring GetValue(const std::wstring& query) const;
    // Throws _com_error for anything but a number from 0 to 255.
    std::uint8_t GetByte(const std::wstring& query) const;

private:
    xml::Node Select(const char* method, const std::wstring& query) const;

    MethodNames m_names;
    const CNamespaceManager& m_namespaces;
    xml::Document m_document;
};
