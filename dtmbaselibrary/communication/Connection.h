#pragma once

#include "dtmbaselibrary/foundation/GIT.h"
#include "platform/idl/Fdt.h"

#include <atomic>
#include <map>
#include <string>

// The link that a child DTM opened on a channel. Its id is the communication reference of the FDT documents.
class CConnection {
public:
    // Must run in the requester's apartment.
    explicit CConnection(IFdtCommunicationEvents& requester);

    const std::wstring& GetId() const { return m_id; }
    // Valid on the calling thread only; null when the requester is out of reach, and then the answer says why.
    com::Ptr<IFdtCommunicationEvents> GetCommunication(HRESULT& answer) const;
    com::Ptr<IFdtCommunicationEvents> GetCommunication() const;

    // Set values before the connect is answered: other threads read them from then on.
    void SetValue(const std::wstring& key, const std::wstring& value) { m_values[key] = value; }
    // Empty for a key that is not set.
    std::wstring GetValue(const std::wstring& key) const;

    // The thread that delivers the answers keeps its proxy of the requester, which is costly to make.
    DWORD AttachToThread();
    // Ends the connection's hold on its requester, on the thread that attached: the entry in the interface table
    // goes first, and the proxy after it, so that the requester's last outside reference goes with the proxy, in a
    // call that its own thread serves. The other way round, the revoke would drop that reference on this thread while
    // the requester's thread may be registering it anew for its next connect, and Wine's COM then loses the new entry.
    // Nothing reaches the requester afterwards.
    void LetGoOfRequester();

    // A connection ends in the order of its requests: its disconnect is the last one that it takes, and those taken
    // before are carried out and answered ahead of it. So a request is refused, or answered once, or ends with its
    // connection in an abort.
    bool TakesRequests() const { return m_stage == Stage::Open; }
    // False when another disconnect came first. A disconnect that is refused after all gives the connection back.
    bool TakeDisconnect();
    void GiveBackDisconnect();
    // From the answer to its connect on: a requester is told of the end only of a connection that it knows.
    bool IsKnownToRequester() const { return m_known; }
    void SetKnownToRequester() { m_known = true; }

    // From the moment that its disconnect has been carried out, or its loss reported: nothing of it is left to do.
    bool IsClosing() const { return m_stage == Stage::Closing; }
    void SetClosing() { m_stage = Stage::Closing; }

private:
    // Ahead of the entry, so that a connection destroyed while attached also revokes first; see LetGoOfRequester.
    com::Ptr<IFdtCommunicationEvents> m_attached;
    std::atomic<DWORD> m_attachedThread = 0;
    CGlobalInterface<IFdtCommunicationEvents> m_requester;
    std::wstring m_id;
    std::map<std::wstring, std::wstring> m_values;
    std::atomic<bool> m_known = false;
    enum class Stage { Open, Disconnecting, Closing };
    std::atomic<Stage> m_stage = Stage::Open;
};
