/*
 * Collects pairs of prefix and URI and hands them to an XML document for its queries; the two
 * shared tables are built on first use and are const.
 */
#include "dtmbaselibrary/foundation/NamespaceManager.h"

void CNamespaceManager::AddNamespace(const std::wstring& prefix, const std::wstring& uri)
{
    m_namespaces.push_back({prefix, uri});
}

void CNamespaceManager::SetSelectionNamespaces(const xml::Document& document) const
{
    // An empty table leaves the document's present selection namespaces alone instead of clearing
    // them.
    if (document && !m_namespaces.empty())
        document.SetSelectionNamespaces(m_namespaces);
}

const CNamespaceManager& GetNullNamespaceManager()
{
    static const CNamespaceManager manager;
    return manager;
}

const CNamespaceManager& GetFdtCommonNamespaceManager()
{
    static const CNamespaceManager manager = {
        {L"fdt", FdtNamespace::DataTypes},       {L"dtmInfo", FdtNamespace::Information},
        {L"appId", FdtNamespace::ApplicationId}, {L"func", FdtNamespace::Functions},
        {L"ops", FdtNamespace::OperationPhase},
    };
    return manager;
}
