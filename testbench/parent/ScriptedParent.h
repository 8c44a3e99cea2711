#pragma once

#include "platform/com/Automation.h"
#include "platform/idl/Fdt.h"
#include "platform/idl/TypeLibraries.h"
#include "testbench/controller/ProfibusHead.h"

#include <deque>
#include <functional>
#include <set>

namespace testbench {

// The channel of somebody else's PROFIBUS master DTM, with one remote head behind it. It lives on the frame's thread
// and answers inside the call, unless it is told to do otherwise.
class ScriptedParent final : public com::ComObject<com::Dual<IFdtCommunication, FdtLibrary, IDispatch>> {
public:
    enum class Manner {
        Sound,
        Refuse,
        Fail,
        Silent,          // accepts, and answers only with AnswerHeld
        Abort,           // accepts and aborts the connection; for a connect, the one that it would have answered with
        AnswerThenAbort, // answers, and aborts the connection right after
        Rubbish,
        RubbishVersion, // of a connect answer
        ErrorCode,
        CommunicationError,
    };

    // The manners of the next requests, in order.
    void Script(std::initializer_list<Manner> manners) { m_script.insert(m_script.end(), manners); }
    // The answers to DPV1 requests pass through this.
    void Spoil(std::function<std::wstring(std::wstring)> spoil) { m_spoil = std::move(spoil); }
    bool IsHolding() const { return static_cast<bool>(m_held); }
    void AnswerHeld();
    // The held answer, to be given later by calling it; the parent holds none afterwards.
    std::function<void()> TakeHeld() { return std::exchange(m_held, {}); }
    void AbortConnection() { AbortConnection(m_reference); }
    void AbortConnection(const std::wstring& reference);
    void SetReference(const std::wstring& reference) { m_reference = reference; }
    // As a master does: each connect gets a reference of its own, and a request on a connection that has ended is
    // refused. Until this is called, every connect gets the same reference and every request is served.
    void KeepConnectionsApart() { m_apart = true; }
    // Those that it has answered and that neither side has ended since.
    size_t OpenConnections() const { return m_open.size(); }

    ProfibusHead& Head() { return m_head; }
    // One letter for each request since the last Take: Connect, Write, Read, Disconnect, Abort; and "a" for each of its
    // own aborts.
    std::string TakeTraffic() { return std::exchange(m_traffic, {}); }
    const std::string& Traffic() const { return m_traffic; }
    const std::wstring& LastRequest(char letter) { return m_lastRequests[letter]; }

    HRESULT STDMETHODCALLTYPE Abort(BSTR request) override;
    HRESULT STDMETHODCALLTYPE ConnectRequest(IFdtCommunicationEvents* requester, BSTR invokeId, BSTR protocolId,
                                             BSTR request, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE DisconnectRequest(BSTR invokeId, BSTR request, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE TransactionRequest(BSTR invokeId, BSTR request, VARIANT_BOOL* result) override;
    HRESULT STDMETHODCALLTYPE GetSupportedProtocols(BSTR* result) override;
    HRESULT STDMETHODCALLTYPE SequenceBegin(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SequenceStart(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SequenceEnd(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }

private:
    using Event = HRESULT (STDMETHODCALLTYPE IFdtCommunicationEvents::*)(BSTR, BSTR);

    HRESULT Receive(char letter, Event event, BSTR invokeId, BSTR request, VARIANT_BOOL* result);
    void Answer(Manner manner, char letter, Event event, const std::wstring& invokeId, const std::wstring& request);
    std::wstring Serve(char letter, const std::wstring& request, const std::wstring& errorCode);
    bool IsOnEndedConnection(char letter, const std::wstring& request) const;
    void Ended(const std::wstring& reference) { m_open.erase(reference); }

    ProfibusHead m_head;
    com::Ptr<IFdtCommunicationEvents> m_child;
    std::wstring m_reference = L"parent-1";
    bool m_apart = false;
    unsigned m_connects = 0;
    std::set<std::wstring> m_open;
    std::deque<Manner> m_script;
    std::function<std::wstring(std::wstring)> m_spoil;
    std::function<void()> m_held;
    std::string m_traffic;
    std::map<char, std::wstring> m_lastRequests;
};

} // namespace testbench
