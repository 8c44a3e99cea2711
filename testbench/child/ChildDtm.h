#pragma once

#include "platform/com/Ptr.h"
#include "platform/idl/Fdt.h"
#include "testbench/child/Answer.h"
#include "testbench/child/ChildOptions.h"
#include "testbench/frame/ApartmentThread.h"
#include "testbench/frame/Frame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testbench {

class ChildObject;
class ChildSink;
class Mailbox;
enum class RequestKind;

// A request on its way. It is Refused when awaited if the channel did not accept it.
struct Request {
    std::wstring invokeId;
    bool accepted = false;
};

// The DTM of an instrument below a channel: somebody else's DTM, as far as the parent can tell.
//
// It lives in the frame's apartment or in one of its own, sends from there and gets its answers there. Either way
// its methods are called on the frame's thread, and those that wait pump that thread's messages.
class ChildDtm {
public:
    explicit ChildDtm(Frame& frame, ChildOptions options = {});
    // Talks through the channel without being linked below it in the frame's topology.
    ChildDtm(Frame& frame, const com::Ptr<IFdtChannel>& channel, ChildOptions options = {});
    ~ChildDtm();

    const std::wstring& SystemTag() const { return m_systemTag; }
    DWORD ThreadId() const;

    // Links it below the channel, if the channel agrees, and talks through that channel from then on.
    [[nodiscard]] bool AttachTo(const com::Ptr<IFdtChannel>& channel);
    // Only the latter; null lets go of the channel.
    void SetCommunication(IFdtCommunication* channel);

    // Send and wait. A successful connect sets the reference that later requests carry.
    Answer Connect(Timeout timeout = DefaultTimeout) { return Await(BeginConnect(), timeout); }
    Answer Disconnect() { return Await(BeginDisconnect()); }
    Answer Command(std::uint8_t command, const std::vector<std::uint8_t>& data = {});
    Answer Read(std::uint8_t slot, std::uint8_t index) { return Await(BeginRead(slot, index)); }
    Answer Write(std::uint8_t slot, std::uint8_t index, const std::vector<std::uint8_t>& data);
    void Abort();

    // Send only. The overloads that take a document send it as it is.
    Request BeginConnect();
    Request BeginConnect(const std::wstring& protocolId, const std::wstring& document);
    Request BeginDisconnect();
    Request BeginCommand(std::uint8_t command, const std::vector<std::uint8_t>& data = {});
    Request BeginRead(std::uint8_t slot, std::uint8_t index);
    Request BeginWrite(std::uint8_t slot, std::uint8_t index, const std::vector<std::uint8_t>& data);
    Request BeginTransaction(const std::wstring& document, const std::wstring& responseElement = L"*");

    // Hands out an answer once. After Unanswered the request may be awaited again.
    Answer Await(const Request& request, Timeout timeout = DefaultTimeout);
    bool IsAnswered(const Request& request) const;
    // Runs in the child's apartment while the parent delivers an answer. It may send, but not wait.
    void OnAnswer(std::function<void(const Answer&)> action);
    // The same as the parent tells it that the connection of the reference has ended.
    void OnAbortNotice(std::function<void(const std::wstring& reference)> action);

    // The reference of the last successful connect. It outlives the connection, so that stale requests can be sent.
    std::wstring Reference() const;
    // The references that the parent has aborted.
    std::vector<std::wstring> Aborts() const;
    [[nodiscard]] bool WaitForAbort(Timeout timeout = DefaultTimeout) const;
    // Answers that a sound parent never sends: second ones, and those to refused or unknown requests.
    std::vector<Answer> StrayAnswers() const;

    // Whether anybody else holds its event sink, be it through a proxy or the global interface table.
    bool IsSinkHeld() const;

    // What IDtmParameter::GetParameters answers.
    std::wstring Parameters() const;
    void SetParameters(const std::wstring& document);

private:
    Request Send(RequestKind kind, const std::wstring& responseElement, const std::wstring& document,
                 const std::wstring& protocolId = {});
    void InApartment(const std::function<void()>& work) const;

    Frame& m_frame;
    ChildOptions m_options;
    std::wstring m_systemTag;
    std::unique_ptr<ApartmentThread> m_ownThread;
    ApartmentThread* m_thread; // the own one, the one given, or none for the frame's
    std::shared_ptr<Mailbox> m_mailbox;
    com::Ptr<ChildObject> m_object; // these two belong to the child's apartment
    com::Ptr<ChildSink> m_sink;
    com::Ptr<IDtm> m_dtm; // the object as the frame's apartment sees it
};

} // namespace testbench
