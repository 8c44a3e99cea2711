#include "VormoDTMCommon/profibus_master/ProfibusOverEthernetDriver.h"

#include "VormoDTMCommon/ethernet/ControllerBlock.h"

using namespace std::chrono_literals;

namespace profibus_master {
namespace {

enum class Service : std::uint8_t { Write = 1, Read = 2 };

constexpr auto ProbeTimeout = 2s;
constexpr auto WriteTimeout = 5s;
constexpr auto ReadTimeout = 2s;
// A read's reply doesn't say how long it is, so its data have ended once the controller has been quiet this long.
constexpr auto QuietAfterData = 50ms;
constexpr size_t MaximumWriteSize = 232;
constexpr size_t MaximumReadSize = 240;
constexpr size_t ReceiveSize = 300; // room enough to see that a reply is too long
constexpr int FinalError = 4;       // the one error byte that isn't worth a second attempt

Bytes BuildProbe(std::uint32_t sequence)
{
    Bytes request;
    AppendRequestStart(request, sequence);
    Append(request, Bytes{0xFF, 0, 0xFF, 0, 0, 0xFF, 0, 0});
    return request;
}

Bytes BuildRequest(std::uint32_t sequence, Service service, const RecordAddress& address, size_t length,
                   ByteSpan data = {})
{
    Bytes request;
    AppendRequestStart(request, sequence);
    Append(request, Bytes{1, 0, address.masterSlot, 0, static_cast<std::uint8_t>(service), address.busAddress, 0, 0});
    Append(request, Bytes{address.record.slot, address.record.index, static_cast<std::uint8_t>(length)});
    Append(request, data);
    return request;
}

bool HasHeader(ByteSpan reply)
{
    return reply.size() >= ReplyBlock::Size;
}

// Only a success carries data.
bool EndsWithHeader(ByteSpan reply)
{
    return HasHeader(reply) && ReplyBlock::Read(reply).code != DriverResult::Success;
}

// None, after a failed receive, is no reply, however much of one had come.
DriverResult ParseReply(const std::optional<Bytes>& received, std::uint32_t sequence, std::uint32_t state)
{
    if (!received)
        return {};
    const ByteSpan reply = *received;
    const ReplyBlock header = ReplyBlock::Read(reply);
    if (!HasHeader(reply) || !header.Answers(sequence, state))
        return {};
    if (header.code != DriverResult::Success)
        return {header.code};
    const ByteSpan data = reply.subspan(ReplyBlock::Size);
    return data.size() > MaximumReadSize ? DriverResult() : DriverResult{header.code, {data.begin(), data.end()}};
}

} // namespace

bool ProfibusOverEthernetDriver::FitsOneWrite(ByteSpan data)
{
    return !data.empty() && data.size() <= MaximumWriteSize;
}

DriverResult ProfibusOverEthernetDriver::WriteWithRetry(const RecordAddress& address, ByteSpan data, const GoOn& goOn)
{
    return WithRetry([&](CTcpConnection& connection) { return Write(connection, address, data); }, goOn);
}

DriverResult ProfibusOverEthernetDriver::ReadWithRetry(const RecordAddress& address, const GoOn& goOn)
{
    return WithRetry([&](CTcpConnection& connection) { return Read(connection, address); }, goOn);
}

// An attempt without a connection leaves the result of the one before.
DriverResult ProfibusOverEthernetDriver::WithRetry(const std::function<DriverResult(CTcpConnection&)>& exchange,
                                                   const GoOn& goOn)
{
    const auto lock = Lock();
    DriverResult result;
    const auto attempt = [&](CTcpConnection& connection) { result = exchange(connection); };
    WithConnection(attempt);
    if (result.code != DriverResult::Success && result.code != FinalError && goOn()) {
        Clock().Sleep(RetryPause);
        if (goOn())
            WithConnection(attempt);
    }
    return result;
}

bool ProfibusOverEthernetDriver::Probe(CTcpConnection& connection)
{
    const std::uint32_t sequence = NextSequence();
    const auto reply = connection.Exchange(BuildProbe(sequence), {ReplyBlock::Size, ProbeTimeout});
    return ParseReply(reply, sequence, ReplyBlock::Idle).code == DriverResult::Success;
}

DriverResult ProfibusOverEthernetDriver::Write(CTcpConnection& connection, const RecordAddress& address, ByteSpan data)
{
    const std::uint32_t sequence = NextSequence();
    if (!FitsOneWrite(data))
        return {};
    const Bytes request = BuildRequest(sequence, Service::Write, address, data.size(), data);
    return ParseReply(connection.Exchange(request, {ReplyBlock::Size, WriteTimeout}), sequence, ReplyBlock::Done);
}

DriverResult ProfibusOverEthernetDriver::Read(CTcpConnection& connection, const RecordAddress& address)
{
    const std::uint32_t sequence = NextSequence();
    const Bytes request = BuildRequest(sequence, Service::Read, address, MaximumReadSize);
    const auto reply =
        connection.Exchange(request, {ReceiveSize, ReadTimeout, EndsWithHeader, HasHeader, QuietAfterData});
    return ParseReply(reply, sequence, ReplyBlock::Done);
}

} // namespace profibus_master
