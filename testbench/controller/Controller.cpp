/*
 * Simulates a controller with PROFINET heads and PROFIBUS slaves behind a loopback server. For a
 * request, Serve parses the bytes, routes them to a head or slave, encodes the reply, lets a test
 * spoil it and schedules when its pieces go out. Planned faults are taken at several of these
 * steps, each at the one where it takes effect. The plant, the requests and the spoiling function
 * are guarded by m_mutex, the server's life by m_serverMutex.
 */
#include "testbench/controller/Controller.h"

#include <stdexcept>

namespace testbench {
namespace {

// TCP may join pieces that are sent back to back; the pause helps them to arrive one by one.
constexpr std::chrono::milliseconds PauseBetweenSegments{15};
constexpr std::size_t TruncatedSize = 13; // up to and including the error byte
constexpr std::size_t TooLongRecord = 241;

// An address that is taken throws and keeps its first device. The caller holds m_mutex.
void AddOnce(auto& plant, const auto& address, auto device)
{
    if (!plant.emplace(address, std::move(device)).second)
        throw std::invalid_argument("The controller already has a device at this address");
}

} // namespace

Controller::Controller()
{
    // Started last, because sessions run on this object's members.
    Start();
}

RemoteHead& Controller::AddProfinetHead(const std::wstring& address)
{
    const auto channels = std::make_shared<RemoteHead>(m_faults);
    const std::scoped_lock lock(m_mutex);
    AddOnce(m_heads, address, ProfinetHead{.channels = channels});
    return *channels;
}

RemoteHead& Controller::AddRedundantHeads(const std::wstring& primary, const std::wstring& secondary)
{
    const auto channels = std::make_shared<RemoteHead>(m_faults);
    const std::scoped_lock lock(m_mutex);
    // Both addresses lead to the same channels, so what is behind them can be reached through
    // either one. Being down, however, is set for each address by itself.
    for (const std::wstring& address : {primary, secondary})
        AddOnce(m_heads, address, ProfinetHead{.channels = channels, .redundant = true});
    return *channels;
}

void Controller::SetHeadDown(const std::wstring& address, bool down)
{
    const std::scoped_lock lock(m_mutex);
    // An unknown address throws.
    m_heads.at(address).down = down;
}

ProfibusSlave& Controller::AddProfibusSlave(int masterSlot, int busAddress)
{
    const auto slave = std::make_shared<ProfibusSlave>();
    AddSlave(masterSlot, busAddress, slave);
    return *slave;
}

ProfibusHead& Controller::AddProfibusHead(int masterSlot, int busAddress)
{
    const auto head = std::make_shared<ProfibusHead>(m_faults);
    AddSlave(masterSlot, busAddress, head);
    return *head;
}

void Controller::AddSlave(int masterSlot, int busAddress, std::shared_ptr<ProfibusSlave> slave)
{
    const std::scoped_lock lock(m_mutex);
    AddOnce(m_slaves, std::pair(masterSlot, busAddress), std::move(slave));
}

void Controller::FailNext(Fault fault, int times, std::optional<Service> only)
{
    m_faults->Add(fault, times, only);
}

void Controller::Spoil(std::function<void(Bytes&)> spoil)
{
    const std::scoped_lock lock(m_mutex);
    m_spoil = std::move(spoil);
}

// With a service, holding begins when the next request for it reaches Serve, which then clears the
// trigger. Without one it begins at once.
void Controller::HoldReplies(std::optional<Service> from)
{
    if (from)
        m_holdingFrom = static_cast<int>(*from);
    else
        m_holding = true;
}

void Controller::ReleaseReplies()
{
    // The trigger goes first, so that a request arriving between the two lines can't start a new
    // hold.
    m_holdingFrom = NoService;
    m_holding = false;
}

void Controller::Stop()
{
    // Doesn't take m_mutex, which a session still busy in Serve needs in order to finish.
    const std::scoped_lock lock(m_serverMutex);
    m_server.reset();
}

void Controller::Start()
{
    const std::scoped_lock lock(m_serverMutex);
    if (m_server)
        return;
    const auto newSession = [this] { return NewSession(); };
    // The port is kept and asked for again at the next start, so clients can find a restarted
    // controller where it was.
    m_port = m_server.emplace(m_port, newSession, m_holding).Port();
}

std::vector<ControllerRequest> Controller::Requests() const
{
    const std::scoped_lock lock(m_mutex);
    return m_requests;
}

void Controller::ClearRequests()
{
    const std::scoped_lock lock(m_mutex);
    m_requests.clear();
    m_requestCount = 0;
    m_connectionCount = 0;
}

LoopbackServer::Session Controller::NewSession()
{
    ++m_connectionCount;
    // Each session has its own pending answer, so a read on one connection can't fetch what was
    // written on another.
    return [this, pending = PendingAnswer()](ByteView received) mutable { return Serve(received, pending); };
}

std::optional<LoopbackServer::Reply> Controller::Serve(ByteView received, PendingAnswer& pending)
{
    const auto request = ParseControllerRequest(received);
    // Bytes that yield no request get no reply and aren't recorded. A malformed request is
    // recorded, and the connection is closed.
    if (!request)
        return std::nullopt;
    // Held until the request is recorded, so requests from several connections are served one
    // after the other.
    const std::scoped_lock lock(m_mutex);
    // Before the server sends what is due, which it doesn't while holding.
    if (int service = static_cast<int>(request->service); m_holdingFrom.compare_exchange_strong(service, NoService))
        m_holding = true;
    LoopbackServer::Reply scheduled{Segments(1)}; // an empty segment hangs up
    if (!request->malformed) {
        Bytes reply = EncodeReply(*request, Route(*request, pending), *m_faults);
        if (m_spoil)
            m_spoil(reply);
        // Comes after the spoiling, so that splitting and truncating work on the changed bytes.
        scheduled = Schedule(*request, reply);
    }
    // Last, so that a fault planned by whoever sees this request can't affect it any more.
    Record(*request);
    return scheduled;
}

void Controller::Record(const ControllerRequest& request)
{
    if (m_recording)
        m_requests.push_back(request);
    // Goes on counting while recording is off.
    ++m_requestCount;
}

ControllerReply Controller::Route(const ControllerRequest& request, PendingAnswer& pending)
{
    // Replaces the answer for either network before any device is asked, so a write that gets this
    // fault is not carried out.
    if (m_faults->Take({Fault::ErrorByte}, request.service))
        return {.state = request.service == Service::Probe ? ReplyState::Idle : ReplyState::Done, .error = m_errorByte};
    return request.network == Network::Profinet ? ServeProfinet(request, pending) : ServeProfibus(request);
}

// An exchange takes two requests: the write passes the data to the channel and keeps the result in
// pending, and a read of the same slot and channel fetches it. A session has one pending answer,
// which the next write replaces.
ControllerReply Controller::ServeProfinet(const ControllerRequest& request, PendingAnswer& pending)
{
    // Taken before the address is looked up, so these faults work for unknown heads too.
    if (const auto fault = m_faults->Take({Fault::SwitchHead, Fault::FailureStatus}, request.service))
        return {.status = fault == Fault::SwitchHead ? HeadStatus::UseOtherHead : HeadStatus::Failure};
    const auto found = m_heads.find(request.head);
    if (found == m_heads.end())
        return {.status = HeadStatus::Failure};
    const ProfinetHead& head = found->second;
    if (head.down)
        return {.status = head.redundant ? HeadStatus::UseOtherHead : HeadStatus::Failure};

    if (request.service == Service::Probe)
        return {};
    if (request.service == Service::Write) {
        pending = {request.slot, request.channel, head.channels->Exchange(request.slot, request.channel, request.data)};
        return {.state = ReplyState::Done};
    }
    // Leaves the pending answer alone. With NotReady planned twice, two reads are told Pending and
    // the third gets the data.
    if (const auto fault = m_faults->Take({Fault::NotReady, Fault::NotReadyOtherHead}, request.service)) {
        return {.state = ReplyState::Pending,
                .status = fault == Fault::NotReady ? HeadStatus::Success : HeadStatus::UseOtherHead};
    }
    // After a write to slot 2, channel 0, a read of channel 1 fails. A successful read doesn't
    // clear the answer, so it can be repeated.
    if (!pending.frame || pending.slot != request.slot || pending.channel != request.channel)
        return {.status = HeadStatus::Failure};
    return {.state = ReplyState::Done, .data = *pending.frame};
}

ControllerReply Controller::ServeProfibus(const ControllerRequest& request)
{
    if (request.service == Service::Probe)
        return {};
    const auto found = m_slaves.find({request.masterSlot, request.busAddress});
    if (found == m_slaves.end())
        return {.state = ReplyState::Done, .error = controller_error::NoSuchSlave};
    ProfibusSlave& slave = *found->second;

    const ControllerReply refusal{.state = ReplyState::Done, .error = controller_error::RecordRefused};
    if (request.service == Service::Write)
        return slave.Write(request.slot, request.index, request.data) ? ControllerReply{ReplyState::Done} : refusal;
    auto record = slave.Read(request.slot, request.index);
    if (!record)
        return refusal;
    // Asked for after a successful read, so a refused one doesn't use up the fault. Growing to 241
    // bytes pads the record with zeros.
    if (const auto fault = m_faults->Take({Fault::NoData, Fault::TooMuchData}, request.service))
        record->resize(fault == Fault::NoData ? 0 : TooLongRecord);
    return {.state = ReplyState::Done, .data = *record};
}

LoopbackServer::Reply Controller::Schedule(const ControllerRequest& request, const Bytes& reply)
{
    auto due = LoopbackServer::Clock::now();
    // One request gets at most one of these faults; any others stay planned for later requests.
    const auto fault = m_faults->Take({Fault::Late, Fault::Split, Fault::SplitAfterHeader, Fault::Silent, Fault::HangUp,
                                       Fault::Truncated, Fault::CutByReset, Fault::ResetAfterReply},
                                      request.service);
    const LoopbackServer::Segment hangUp{{}, due};
    // No segments at all: nothing is sent and the connection isn't closed, whereas the empty
    // segment of HangUp closes it.
    if (fault == Fault::Silent)
        return {};
    if (fault == Fault::HangUp)
        return {{hangUp}};
    // The reply must have at least TruncatedSize bytes.
    if (fault == Fault::Truncated)
        return {{{Bytes(reply.begin(), reply.begin() + TruncatedSize), due}, hangUp}};
    // Everything but the last byte goes out, and the connection ends one pause later.
    if (fault == Fault::CutByReset)
        return {{{Bytes(reply.begin(), reply.end() - 1), due}, {{}, due + PauseBetweenSegments}}, true};
    if (fault == Fault::ResetAfterReply)
        return {{{reply, due}, hangUp}, true};
    if (fault == Fault::Late)
        due += m_lateness.load();
    if (fault != Fault::Split && fault != Fault::SplitAfterHeader)
        return {{{reply, due}}};

    Segments segments;
    const auto split = fault == Fault::Split ? SplitReply : SplitAfterHeader;
    // Three pieces are due after 0, 15 and 30 ms.
    for (Bytes& piece : split(request.network, reply)) {
        segments.push_back({std::move(piece), due});
        due += PauseBetweenSegments;
    }
    return {std::move(segments)};
}

} // namespace testbench
