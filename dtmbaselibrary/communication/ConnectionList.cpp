/*
 * Keeps connections in a map under their lower-case ids, holding the mutex while the map is read
 * or changed. Callers get shared pointers, so a connection found by one thread outlives its
 * removal by another. Closing is a state of the connection, not of the list: Find and Remove still
 * reach such an entry, while counting, listing ids, RemoveOpen and MoveOpenTo pass over it.
 */
#include "dtmbaselibrary/communication/ConnectionList.h"

#include "dtmbaselibrary/foundation/BaseException.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"

#include <algorithm>

size_t CConnectionList::GetCount() const
{
    const std::scoped_lock lock(m_mutex);
    return std::ranges::count_if(m_connections, [](const auto& entry) { return !entry.second->IsClosing(); });
}

std::vector<std::wstring> CConnectionList::GetIds() const
{
    const std::scoped_lock lock(m_mutex);
    std::vector<std::wstring> ids;
    ids.reserve(m_connections.size());
    for (const auto& [key, connection] : m_connections) {
        if (!connection->IsClosing())
            ids.push_back(connection->GetId());
    }
    return ids;
}

void CConnectionList::AddConnection(const std::shared_ptr<CConnection>& connection)
{
    if (!connection)
        throw CBaseException("CConnectionList::AddConnection", ErrorCode::InvalidArgument);
    const std::scoped_lock lock(m_mutex);
    // An id that is already listed keeps its old connection, because emplace does not overwrite.
    m_connections.emplace(CStringUtilities::ToLower(connection->GetId()), connection);
}

std::shared_ptr<CConnection> CConnectionList::Find(const std::wstring& id) const
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_connections.find(CStringUtilities::ToLower(id));
    return found == m_connections.end() ? nullptr : found->second;
}

std::shared_ptr<CConnection> CConnectionList::Remove(const std::wstring& id)
{
    const std::scoped_lock lock(m_mutex);
    // On an empty list begin() equals end(), so the empty id then gives null too.
    const auto found = id.empty() ? m_connections.begin() : m_connections.find(CStringUtilities::ToLower(id));
    return found == m_connections.end() ? nullptr : std::move(m_connections.extract(found).mapped());
}

std::shared_ptr<CConnection> CConnectionList::RemoveOpen(const std::wstring& id)
{
    const std::scoped_lock lock(m_mutex);
    const auto isOpen = [](const auto& entry) { return !entry.second->IsClosing(); };
    const auto found =
        id.empty() ? std::ranges::find_if(m_connections, isOpen) : m_connections.find(CStringUtilities::ToLower(id));
    // The search for the empty id has already skipped closing entries, but a named one may still
    // be closing. With A closing and B open, the empty id gives B, where Remove would give A.
    if (found == m_connections.end() || !isOpen(*found))
        return nullptr;
    return std::move(m_connections.extract(found).mapped());
}

void CConnectionList::MoveOpenTo(CConnectionList& target)
{
    // Both mutexes are taken together, which avoids a deadlock when two lists move to each other
    // at once. The target must be another list, as the same mutex can't be locked twice.
    const std::scoped_lock lock(m_mutex, target.m_mutex);
    for (auto next = m_connections.begin(); next != m_connections.end();) {
        // The iterator steps on before the extraction, which makes the one to the extracted entry
        // invalid.
        if (const auto entry = next++; !entry->second->IsClosing())
            target.m_connections.insert(m_connections.extract(entry));
    }
}
