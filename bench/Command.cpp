/*
 * Times one request through a whole DTM and sets it against the work that can't be avoided. Each
 * measurement starts a controller, a frame with recording off and a DTM linked to both, then
 * connects a Sink through one of the DTM's channels. A request is sent with Ask, and Await pumps
 * until the answer has set the sink's flag. The sink holds a single answer and doesn't look at the
 * invoke id, so only one request may be open at a time.
 */
#include "bench/Measure.h"

#include "platform/idl/TypeLibraries.h"
#include "platform/xml/Document.h"
#include "testbench/child/ChildDocuments.h"
#include "testbench/controller/LoopbackSocket.h"
#include "testbench/frame/ApartmentThread.h"
#include "testbench/frame/ComCalls.h"
#include "testbench/plant/Plant.h"

using namespace testbench;

namespace bench {
namespace {

// An odd count gives the median a true middle: 500 times lie below it and 500 above.
constexpr size_t Rounds = 1001;
// A read costs its quiet time, so fewer of those.
constexpr size_t RecordRounds = 101;
constexpr double QuietAfterData = 50; // ms, as the master's driver waits
constexpr int MasterSlot = 2;
const ChildOptions Slave{.protocol = Protocol::Profibus, .address = 30};
const Bytes Record{0xCA, 0xFE};

// A child that does nothing but take its answer, so that its own work isn't counted.
class Sink final : public com::ComObject<com::Dual<IFdtCommunicationEvents, FdtLibrary, IDispatch>> {
public:
    // The reference is to the sink's own text, which the next answer overwrites, so use or copy it
    // before sending another request.
    const std::wstring& Await()
    {
        // Clears the flag in the same step that sees it. Otherwise the next Await would return the
        // previous answer at once.
        if (!PumpUntil([this] { return std::exchange(m_answered, false); }))
            throw std::runtime_error("no answer");
        return m_answer;
    }

    HRESULT STDMETHODCALLTYPE OnAbort(BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnConnectResponse(BSTR, BSTR response) override { return Take(response); }
    HRESULT STDMETHODCALLTYPE OnDisconnectResponse(BSTR, BSTR response) override { return Take(response); }
    HRESULT STDMETHODCALLTYPE OnTransactionResponse(BSTR, BSTR response) override { return Take(response); }

private:
    HRESULT Take(BSTR response)
    {
        // The BSTR belongs to the caller and is good only during the call, so the text is copied.
        m_answer = com::ToString(response);
        m_answered = true;
        return S_OK;
    }

    std::wstring m_answer;
    bool m_answered = false;
};

// Replays the raw requests that the controller holds at the time of this call; port and requests
// are captured by value. The connection is opened anew in each sample and counts, and every
// request waits for its reply before the next one goes out.
Sample BareExchange(const Controller& controller)
{
    return Timed([port = controller.Port(), requests = controller.Requests()] {
        const LoopbackSocket socket = LoopbackSocket::Connect(port);
        for (const ControllerRequest& request : requests) {
            socket.Send(request.raw);
            socket.Receive();
        }
    });
}

// From another thread into this one, with a proxy that the thread keeps.
class CrossCall {
public:
    explicit CrossCall(std::wstring answer) : m_answer(std::move(answer))
    {
        // Marshalled here, where the sink lives, and unpacked in the other thread, so that m_proxy
        // belongs to that thread's apartment.
        Marshalled<IFdtCommunicationEvents> marshalled(m_sink.Get());
        m_thread.Run([&] { m_proxy = marshalled.Take(); });
    }
    CrossCall(const CrossCall&) = delete;
    CrossCall& operator=(const CrossCall&) = delete;
    ~CrossCall()
    {
        // The proxy must be released in the thread that took it. m_thread is declared last and so
        // destroyed first, which would leave no thread to do this in.
        m_thread.Run([this] { m_proxy.Reset(); });
    }

    double Time()
    {
        double time = 0;
        m_thread.Run([&] {
            // The clock runs inside the other thread, so handing the work over to it isn't
            // counted; building the two strings is.
            time = Milliseconds([&] { m_proxy->OnTransactionResponse(com::Bstr(L"id"), com::Bstr(m_answer)); });
        });
        return time;
    }

private:
    std::wstring m_answer;
    com::Ptr<Sink> m_sink = com::Make<Sink>();
    com::Ptr<IFdtCommunicationEvents> m_proxy;
    ApartmentThread m_thread;
};

// Connects the sink through the channel, and gives the reference of its connection.
std::wstring Connect(IFdtCommunication* channel, Sink& sink, const ChildOptions& child)
{
    Ask(channel, &IFdtCommunication::ConnectRequest, &sink, L"id", ProtocolId(child.protocol), ConnectRequest(child));
    return ValueOf(sink.Await(), L"//@communicationReference");
}

Sample Transaction(IFdtCommunication* channel, Sink& sink, std::wstring request, std::wstring response)
{
    // The sample runs after this function has returned, so the texts are captured by copy. The
    // channel is a bare pointer and the sink a reference: the caller must keep both alive for all
    // rounds.
    return Timed([=, &sink] {
        Ask(channel, &IFdtCommunication::TransactionRequest, L"id", request);
        if (sink.Await().find(response) == std::wstring::npos)
            throw std::runtime_error("the transaction failed");
    });
}

} // namespace

// Expects a read to cost what a write costs plus the quiet time. With a write of 3 ms the
// reference is 53 ms, and a read above 53 * 1.1 = 58.3 ms is marked OVER.
void MeasureRecordRead()
{
    Controller controller;
    // Puts the record under the same 1 and 2 that the read and write requests below name. The
    // write sends the same bytes, so reads give the same data in every round.
    controller.AddProfibusSlave(MasterSlot, Slave.address).Write(1, 2, Record);
    controller.StopRecording();
    Frame frame;
    frame.SetRecording(false);
    Dtm master(frame, prog_id::Brunmak);
    master.StartNew();
    Link(master, controller);

    const auto sink = com::Make<Sink>();
    const com::Ptr<IFdtCommunication> channel = master.Communication(SlotName(MasterSlot));
    const std::wstring reference = Connect(channel.Get(), *sink.Get(), Slave);
    const std::vector<double> times =
        Medians(RecordRounds,
                {Transaction(channel.Get(), *sink.Get(), ReadRequest(reference, 1, 2), L"ReadResponse"),
                 Transaction(channel.Get(), *sink.Get(), WriteRequest(reference, 1, 2, Record), L"WriteResponse")});
    Compare("One DPV1 read through Brunmak, against a write and the quiet", times[0], times[1] + QuietAfterData, "ms",
            1.1);
    Report("  the write, whose reply ends with its header", times[1], "ms");
}

// The command is set against the sum of its three parts. If they take 0.20, 0.10 and 0.05 ms, the
// reference is 0.35 ms and a command above 0.70 ms is marked OVER.
void MeasureCommand()
{
    Controller controller;
    controller.AddProfinetHead(HeadA).Plug(0, 0);
    Frame frame;
    frame.SetRecording(false);
    Dtm head(frame, prog_id::Ketlar);
    head.StartNew();
    Link(head, controller);

    const auto sink = com::Make<Sink>();
    const com::Ptr<IFdtCommunication> channel = head.Communication(ChannelName(0, 0));
    // Connecting happens once, outside the timing, and the one request text with its reference
    // serves every round.
    const std::wstring request =
        CommandRequest(Connect(channel.Get(), *sink.Get(), {}), hart_command::ReadPrimaryValue, {});
    // Kept outside the lambda because CrossCall later sends this text, so that its call carries an
    // answer of real size.
    std::wstring answer;
    const auto command = [&] {
        Ask(channel.Get(), &IFdtCommunication::TransactionRequest, L"id", request);
        answer = sink->Await();
        if (answer.find(L"DataExchangeResponse") == answer.npos)
            throw std::runtime_error("the command failed");
    };
    // The order matters: clearing drops what linking and connecting sent, the single command
    // leaves just its own requests, and stopping keeps the rounds from adding more. BareExchange
    // then replays one command.
    controller.ClearRequests();
    command();
    controller.StopRecording();

    CrossCall call(answer);
    const std::vector<double> times =
        Medians(Rounds, {Timed(command), BareExchange(controller), Timed([&] { xml::Document::Parse(request); }),
                         [&] { return call.Time(); }});
    Compare("One HART command against the unavoidable work", times[0], times[1] + times[2] + times[3], "ms", 2);
    Report("  the TCP exchange on a bare socket", times[1], "ms");
    Report("  one parse of the request", times[2], "ms");
    Report("  one call into another apartment", times[3], "ms");
}

} // namespace bench
