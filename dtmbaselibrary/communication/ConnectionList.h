#pragma once

#include "dtmbaselibrary/communication/Connection.h"

#include <memory>
#include <vector>

// A job handler's connections by id, in any letter case. Any thread may use it.
class CConnectionList {
public:
    // Leaves out those that are closing, so that the last of several disconnects knows that it is the last, however
    // far the answers lag behind. One whose disconnect still waits counts: what it took before still needs the device.
    size_t GetCount() const;
    // Whether it is listed, even when it takes no more requests.
    bool Contains(const std::wstring& id) const { return Find(id) != nullptr; }
    // The ids of the open ones, which a loss of the device still ends.
    std::vector<std::wstring> GetIds() const;

    void AddConnection(const std::shared_ptr<CConnection>& connection);
    // Both give null when there is none. Removing the empty id takes the first.
    std::shared_ptr<CConnection> Find(const std::wstring& id) const;
    std::shared_ptr<CConnection> Remove(const std::wstring& id);
    // As Remove, for an abort or a stop: one that is closing is left to its disconnect, whose answer is on its way to
    // the requester and is the connection's end.
    std::shared_ptr<CConnection> RemoveOpen(const std::wstring& id);
    // Leaves those that are closing, whose disconnect is on its way to its requester.
    void MoveOpenTo(CConnectionList& target);

private:
    mutable std::mutex m_mutex;
    std::map<std::wstring, std::shared_ptr<CConnection>> m_connections;
};
