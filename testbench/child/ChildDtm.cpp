/*
 * Runs a child DTM for a caller on the frame's thread. The Begin methods build a document and go
 * through Send, which first registers the request in the mailbox and then calls the channel inside
 * the child's apartment. The parent's answer comes back through the sink into the same mailbox,
 * where Await picks it up by invoke id. The object and the sink are touched only inside
 * InApartment; m_dtm is the marshalled pointer for the frame's side.
 */
#include "testbench/child/ChildDtm.h"

#include "testbench/child/ChildDocuments.h"
#include "testbench/child/ChildObject.h"
#include "testbench/child/ChildSink.h"
#include "testbench/frame/ComCalls.h"

namespace testbench {
namespace {

// A response belongs to its request only when it repeats the request's numbers.
std::wstring Echo(const std::wstring& attribute, unsigned value)
{
    // Makes a predicate to append to an element name: slot 3 and index 7 give
    // ReadResponse[@slot='3'][@index='7']. Taking the value as unsigned makes a byte print as a
    // number and not as a character.
    return L"[@" + attribute + L"='" + std::to_wstring(value) + L"']";
}

} // namespace

// An apartment given in the options wins over ownThread, so no second thread is started then. The
// mailbox is made here, on the calling thread, because it remembers its maker as the thread to
// wake.
ChildDtm::ChildDtm(Frame& frame, ChildOptions options)
    : m_frame(frame), m_options(std::move(options)), m_systemTag(frame.Project().NewSystemTag()),
      m_ownThread(m_options.ownThread && !m_options.apartment ? std::make_unique<ApartmentThread>() : nullptr),
      m_thread(m_ownThread ? m_ownThread.get() : m_options.apartment), m_mailbox(std::make_shared<Mailbox>())
{
    std::optional<Marshalled<IDtm>> dtm;
    // Both objects have to be created in the apartment they will live in. The DTM is marshalled
    // there as well and unpacked outside, on the frame's thread.
    InApartment([&] {
        m_sink = com::Make<ChildSink>(m_mailbox, m_options.offersEvents2);
        m_object = com::Make<ChildObject>(m_options);
        dtm.emplace(m_object.Get());
    });
    m_dtm = dtm.value().Take();
    frame.Project().Add(m_systemTag, m_dtm);
}

ChildDtm::ChildDtm(Frame& frame, const com::Ptr<IFdtChannel>& channel, ChildOptions options)
    : ChildDtm(frame, std::move(options))
{
    // The delegated constructor has finished by now, so an exception from here still runs the
    // destructor, which takes the child out of the project.
    SetCommunication(Require<IFdtCommunication>(channel.Get()).Get());
}

ChildDtm::~ChildDtm()
{
    // A parent that still holds the sink keeps the mailbox alive too. With the actions cleared, a
    // late answer can't call into objects that are gone.
    m_mailbox->OnAnswer({});
    m_mailbox->OnAbortNotice({});
    m_frame.Project().Remove(m_systemTag);
    m_dtm.Reset();
    // The references are dropped in the apartment that owns them. An own thread is still there to
    // do it, as members are destroyed after this body.
    InApartment([this] {
        VARIANT_BOOL released = VARIANT_FALSE;
        m_object->ReleaseCommunication(&released);
        m_object.Reset();
        m_sink.Reset();
    });
}

DWORD ChildDtm::ThreadId() const
{
    DWORD threadId = 0;
    InApartment([&] { threadId = GetCurrentThreadId(); });
    return threadId;
}

// If the topology refuses the child, it keeps the channel it had before.
bool ChildDtm::AttachTo(const com::Ptr<IFdtChannel>& channel)
{
    const auto communication = Require<IFdtCommunication>(channel.Get());
    if (!m_frame.Project().AddChild(*channel.Get(), m_systemTag))
        return false;
    SetCommunication(communication.Get());
    return true;
}

void ChildDtm::SetCommunication(IFdtCommunication* channel)
{
    // Goes through the marshalled pointer rather than InApartment, so that COM converts the
    // channel pointer for the child's apartment.
    Ask(m_dtm.Get(), &IDtm::SetCommunication, channel);
}

Answer ChildDtm::Command(std::uint8_t command, const std::vector<std::uint8_t>& data)
{
    return Await(BeginCommand(command, data));
}

Answer ChildDtm::Write(std::uint8_t slot, std::uint8_t index, const std::vector<std::uint8_t>& data)
{
    return Await(BeginWrite(slot, index, data));
}

void ChildDtm::Abort()
{
    InApartment([this] {
        Succeed(Require<IFdtCommunication>(m_object->Channel().Get())->Abort(com::Bstr(AbortRequest(Reference()))));
    });
}

Request ChildDtm::BeginConnect()
{
    return BeginConnect(ProtocolId(m_options.protocol), ConnectRequest(m_options));
}

Request ChildDtm::BeginConnect(const std::wstring& protocolId, const std::wstring& document)
{
    return Send(RequestKind::Connect, L"ConnectResponse", document, protocolId);
}

Request ChildDtm::BeginDisconnect()
{
    return Send(RequestKind::Disconnect, L"DisconnectResponse", DisconnectRequest(m_options, Reference()));
}

// The answer has to repeat the number: command 3 waits for
// DataExchangeResponse[@commandNumber='3'].
Request ChildDtm::BeginCommand(std::uint8_t command, const std::vector<std::uint8_t>& data)
{
    return BeginTransaction(CommandRequest(Reference(), command, data),
                            L"DataExchangeResponse" + Echo(L"commandNumber", command));
}

Request ChildDtm::BeginRead(std::uint8_t slot, std::uint8_t index)
{
    return BeginTransaction(ReadRequest(Reference(), slot, index),
                            L"ReadResponse" + Echo(L"slot", slot) + Echo(L"index", index));
}

Request ChildDtm::BeginWrite(std::uint8_t slot, std::uint8_t index, const std::vector<std::uint8_t>& data)
{
    return BeginTransaction(WriteRequest(Reference(), slot, index, data),
                            L"WriteResponse" + Echo(L"slot", slot) + Echo(L"index", index));
}

Request ChildDtm::BeginTransaction(const std::wstring& document, const std::wstring& responseElement)
{
    return Send(RequestKind::Transaction, responseElement, document);
}

Answer ChildDtm::Await(const Request& request, Timeout timeout)
{
    // Send has already withdrawn a refused request, so Take would find no entry for it.
    if (!request.accepted)
        return {.outcome = Outcome::Refused};
    // A timeout leaves the request registered. An answer that comes later is still matched to it
    // and isn't a stray one.
    if (!PumpUntil([&] { return IsAnswered(request); }, timeout))
        return {.outcome = Outcome::Unanswered};
    return m_mailbox->Take(request.invokeId);
}

bool ChildDtm::IsAnswered(const Request& request) const
{
    return m_mailbox->Has(request.invokeId);
}

void ChildDtm::OnAnswer(std::function<void(const Answer&)> action)
{
    m_mailbox->OnAnswer(std::move(action));
}

void ChildDtm::OnAbortNotice(std::function<void(const std::wstring&)> action)
{
    m_mailbox->OnAbortNotice(std::move(action));
}

std::wstring ChildDtm::Reference() const
{
    return m_mailbox->Reference();
}

std::vector<std::wstring> ChildDtm::Aborts() const
{
    return m_mailbox->Aborts();
}

bool ChildDtm::WaitForAbort(Timeout timeout) const
{
    return PumpUntil([this] { return !Aborts().empty(); }, timeout);
}

std::vector<Answer> ChildDtm::StrayAnswers() const
{
    return m_mailbox->Strays();
}

bool ChildDtm::IsSinkHeld() const
{
    bool held = false;
    // One reference is m_sink's own, so a count of 2 or more means another holder.
    InApartment([&] { held = ReferenceCount(*static_cast<IFdtCommunicationEvents*>(m_sink.Get())) > 1; });
    return held;
}

std::wstring ChildDtm::Parameters() const
{
    std::wstring document;
    InApartment([&] { document = m_object->Parameters(); });
    return document;
}

void ChildDtm::SetParameters(const std::wstring& document)
{
    // Replaces the document directly, whatever parameterWrites says about writes by the parent.
    InApartment([&] { m_object->Parameters() = document; });
}

Request ChildDtm::Send(RequestKind kind, const std::wstring& responseElement, const std::wstring& document,
                       const std::wstring& protocolId)
{
    Request request{m_mailbox->Expect(kind, responseElement)};
    InApartment([&] {
        // The copy keeps the channel alive if the child is given another one, or none, during the
        // call.
        const com::Ptr<IFdtCommunication> channel = m_object->Channel();
        // The sink is handed over with the connect request alone; the other kinds pass just an
        // invoke id and a document.
        if (kind == RequestKind::Connect) {
            IFdtCommunicationEvents* sink = m_sink.Get();
            request.accepted =
                Ask(channel.Get(), &IFdtCommunication::ConnectRequest, sink, request.invokeId, protocolId, document);
        } else {
            const auto method = kind == RequestKind::Disconnect ? &IFdtCommunication::DisconnectRequest
                                                                : &IFdtCommunication::TransactionRequest;
            request.accepted = Ask(channel.Get(), method, request.invokeId, document);
        }
    });
    // Takes back the registration. An answer that arrived in spite of the refusal becomes a stray
    // one.
    if (!request.accepted)
        m_mailbox->Withdraw(request.invokeId);
    return request;
}

// The work must be finished on return, because callers pass lambdas that fill their local
// variables by reference. Without an apartment thread it runs directly on the calling thread.
void ChildDtm::InApartment(const std::function<void()>& work) const
{
    if (m_thread)
        m_thread->Run(work);
    else
        work();
}

} // namespace testbench
