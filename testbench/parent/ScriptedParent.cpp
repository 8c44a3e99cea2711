/*
 * Plays a PROFIBUS master's communication channel for a child DTM, with behaviour that a test
 * scripts request by request. Connect, disconnect and transaction requests go through Receive,
 * which logs them, takes the next manner from the script and answers through Answer, with content
 * from Serve. An answer reaches the child before its request returns, so the child may send a new
 * request from inside it. State is therefore updated before the child is called.
 */
#include "testbench/parent/ScriptedParent.h"

#include "dtmbaselibrary/foundation/Conversions.h"
#include "platform/xml/Escape.h"
#include "testbench/frame/FrameDocuments.h"

namespace testbench {
namespace {

using com::Bstr;

std::wstring Dpv1Document(const std::wstring& content)
{
    return FdtDocument(L"FDTProfibusDPV1CommunicationSchema", content);
}

// Some tests send requests that are no documents at all.
std::wstring ReferenceOf(const std::wstring& request)
{
    const wchar_t attribute[] = L"communicationReference";
    return request.find(attribute) == request.npos ? std::wstring()
                                                   : ValueOf(request, L"//@" + std::wstring(attribute));
}

} // namespace

HRESULT ScriptedParent::Abort(BSTR request)
{
    return com::Guard([&] {
        // An abort uses up no scripted manner. It drops any held answer, whichever connection that
        // was for.
        m_traffic += 'A';
        m_lastRequests['A'] = com::ToString(request);
        m_held = {};
        Ended(ReferenceOf(m_lastRequests['A']));
    });
}

HRESULT ScriptedParent::ConnectRequest(IFdtCommunicationEvents* requester, BSTR invokeId, BSTR, BSTR request,
                                       VARIANT_BOOL* result)
{
    // Each connect replaces the receiver of answers and aborts, even when the connect is then
    // refused.
    m_child = requester;
    return Receive('C', &IFdtCommunicationEvents::OnConnectResponse, invokeId, request, result);
}

HRESULT ScriptedParent::DisconnectRequest(BSTR invokeId, BSTR request, VARIANT_BOOL* result)
{
    return Receive('D', &IFdtCommunicationEvents::OnDisconnectResponse, invokeId, request, result);
}

HRESULT ScriptedParent::TransactionRequest(BSTR invokeId, BSTR request, VARIANT_BOOL* result)
{
    // A null request, or one without a WriteRequest element, counts as a read.
    const bool isWrite = request && std::wcsstr(request, L"<WriteRequest");
    return Receive(isWrite ? 'W' : 'R', &IFdtCommunicationEvents::OnTransactionResponse, invokeId, request, result);
}

HRESULT ScriptedParent::GetSupportedProtocols(BSTR* result)
{
    return com::Return(result, [] {
        const std::wstring category = L"<fdt:BusCategory" + xml::Attribute(L"busCategory", ProfibusProtocolId) + L"/>";
        return Bstr(FdtDocument(L"DTMProtocolsSchema", L"<fdt:BusCategories>" + category + L"</fdt:BusCategories>"))
            .Detach();
    });
}

void ScriptedParent::AnswerHeld()
{
    // Emptied before the call, since the answer may bring a new request whose own answer is held;
    // clearing afterwards would lose that one.
    if (const std::function<void()> held = std::exchange(m_held, {}))
        held();
}

void ScriptedParent::AbortConnection(const std::wstring& reference)
{
    m_traffic += 'a';
    if (reference == m_reference) // the answer that it holds is of that connection
        m_held = {};
    // Closed before the child hears of it, so with connections kept apart a request sent from
    // OnAbort is refused.
    Ended(reference);
    if (m_child) // nobody has asked for a connection yet
        com::Check(m_child->OnAbort(Bstr(reference)));
}

HRESULT ScriptedParent::Receive(char letter, Event event, BSTR invokeId, BSTR request, VARIANT_BOOL* result)
{
    return com::Return(result, [&] {
        // Logged before any decision, so refused and failed requests show up in the traffic too.
        m_traffic += letter;
        const std::wstring text = m_lastRequests[letter] = com::ToString(request);
        // Refused ahead of the script, so the next manner stays for a request that is served.
        if (IsOnEndedConnection(letter, text))
            return VARIANT_FALSE;
        // Numbered before the manner is applied, so that an aborted connect already names its own
        // connection: parent-1 for the first, parent-2 for the second.
        if (m_apart && letter == 'C')
            m_reference = L"parent-" + std::to_wstring(++m_connects);
        const Manner manner = m_script.empty() ? Manner::Sound : m_script.front();
        // Removed before answering, because a request sent from inside the answer must get the
        // next manner and not this one again.
        if (!m_script.empty())
            m_script.pop_front();

        if (manner == Manner::Fail)
            com::Throw(E_FAIL);
        // Captures copies: the caller may free its BSTRs as soon as the request returns. The
        // answer given later is a sound one.
        if (manner == Manner::Silent)
            m_held = [=, this, id = com::ToString(invokeId)] { Answer(Manner::Sound, letter, event, id, text); };
        else if (manner == Manner::Abort)
            AbortConnection();
        else if (manner != Manner::Refuse)
            Answer(manner, letter, event, com::ToString(invokeId), text);
        if (manner == Manner::AnswerThenAbort)
            AbortConnection();
        return com::ToVariantBool(manner != Manner::Refuse);
    });
}

void ScriptedParent::Answer(Manner manner, char letter, Event event, const std::wstring& invokeId,
                            const std::wstring& request)
{
    // Serves the request whatever the manner, so a write reaches the head even when the answer is
    // rubbish or an error.
    std::wstring response = Serve(letter, request, manner == Manner::ErrorCode ? L"80B000" : L"000000");
    if (manner == Manner::Rubbish)
        response = L"<<rubbish";
    if (manner == Manner::CommunicationError)
        response = Dpv1Document(L"<fdt:CommunicationError communicationError='timeout' tag='parent'/>");
    if (m_spoil)
        response = m_spoil(response);

    // Entered before the child is called, which may send its first transaction from inside the
    // connect answer. A spoiled connect answer never opens a connection.
    if (letter == 'C' && (manner == Manner::Sound || manner == Manner::AnswerThenAbort) && !m_spoil)
        m_open.insert(m_reference);
    if (letter == 'D')
        Ended(ReferenceOf(request));
    // Holds its own reference, since a connect from inside the call can replace m_child and
    // release the object being called.
    const com::Ptr<IFdtCommunicationEvents> child = m_child;
    if (manner == Manner::RubbishVersion)
        com::Query<IFdtCommunicationEvents2>(child.Get())
            ->OnConnectResponseWithVersion(Bstr(invokeId), Bstr(L"<FDT/>"), Bstr(response));
    else
        (child.Get()->*event)(Bstr(invokeId), Bstr(response));
}

std::wstring ScriptedParent::Serve(char letter, const std::wstring& request, const std::wstring& errorCode)
{
    const std::wstring outcome =
        xml::Attribute(L"communicationReference", m_reference) + xml::Attribute(L"errorCode", errorCode);
    if (letter == 'C' || letter == 'D')
        return Dpv1Document((letter == 'C' ? L"<ConnectResponse" : L"<DisconnectResponse") + outcome + L"/>");

    // stoi throws when the attribute is missing or no number, and then no answer is sent.
    const int slot = std::stoi(ValueOf(request, L"//@slot"));
    const int index = std::stoi(ValueOf(request, L"//@index"));
    if (letter == 'W') {
        m_head.Write(slot, index, CConversions::to_byte_array(ValueOf(request, L"//@byteArray")));
        return Dpv1Document(L"<WriteResponse" + outcome + L"/>");
    }
    // When the head has no data for the slot and index, the answer carries zero bytes and keeps
    // the given error code.
    const std::wstring data = CConversions::to_hex_string(m_head.Read(slot, index).value_or(Bytes()));
    return Dpv1Document(L"<ReadResponse" + outcome + L"><fdt:CommunicationData byteArray='" + data +
                        L"'/></ReadResponse>");
}

bool ScriptedParent::IsOnEndedConnection(char letter, const std::wstring& request) const
{
    // A connect is exempt because it has no open connection yet.
    return m_apart && letter != 'C' && !m_open.contains(ReferenceOf(request));
}

} // namespace testbench
