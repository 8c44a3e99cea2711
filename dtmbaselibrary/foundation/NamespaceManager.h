#pragma once

#include "platform/xml/Document.h"

// The schemas that every FDT document refers to.
namespace FdtNamespace {
inline constexpr wchar_t DataTypes[] = L"x-schema:FDTDataTypesSchema.xml";
inline constexpr wchar_t Information[] = L"x-schema:DTMInformationSchema.xml";
inline constexpr wchar_t ApplicationId[] = L"x-schema:FDTApplicationIdSchema.xml";
inline constexpr wchar_t Functions[] = L"x-schema:DTMFunctionsSchema.xml";
inline constexpr wchar_t OperationPhase[] = L"x-schema:FDTOperationPhaseSchema.xml";
} // namespace FdtNamespace

// The prefixes under which queries find a document's nodes, whatever prefixes the document itself uses.
class CNamespaceManager {
public:
    CNamespaceManager() = default;
    CNamespaceManager(std::initializer_list<xml::Namespace> namespaces) : m_namespaces(namespaces) {}

    void AddNamespace(const std::wstring& prefix, const std::wstring& uri);
    void SetSelectionNamespaces(const xml::Document& document) const;

private:
    xml::Namespaces m_namespaces;
};

// Declares nothing: prefixes match only as written.
const CNamespaceManager& GetNullNamespaceManager();
// Declares fdt, dtmInfo, appId, func and ops.
const CNamespaceManager& GetFdtCommonNamespaceManager();
