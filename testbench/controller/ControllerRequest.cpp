/*
 * Parses the bytes a connection has gathered into one request, or reports that more must come. The
 * nine bytes common to all requests give the sequence, a fixed code and the route, which picks the
 * function for the rest. A FieldReader moves through the bytes and remembers any mismatch, while
 * the function's result tells whether the request is complete. The two are separate answers: a
 * wrong field yields a malformed request at once, even if bytes are still to come.
 */
#include "testbench/controller/ControllerRequest.h"

namespace testbench {
namespace {

constexpr std::size_t ShortestRequest = 16;
constexpr std::size_t ProfinetHeaderSize = 36;
constexpr std::size_t ProfibusHeaderSize = 19;
constexpr std::size_t LongestHartFrame = 284;
constexpr std::size_t LongestRecordWritten = 232;
constexpr std::uint32_t RecordLengthRead = 240;
constexpr std::uint32_t RequestCode = 0x10000000;
constexpr std::uint32_t RoutingPort = 1234;
constexpr std::uint32_t Ipv4Address = 1;

enum class Route : std::uint8_t { Profibus = 1, Profinet = 2, ProfibusProbe = 0xFF };

// Reads a header field by field and notes whether all was as expected. The caller has checked the length.
class FieldReader {
public:
    explicit FieldReader(ByteView bytes) : m_rest(bytes) {}

    std::uint32_t Number(std::size_t size)
    {
        // The size must not exceed what is left, since taking a longer part of a span is
        // undefined.
        const std::uint32_t number = ReadNumber(m_rest.first(size));
        m_rest = m_rest.subspan(size);
        return number;
    }

    int Byte() { return static_cast<int>(Number(1)); }
    void Expect(std::size_t size, std::uint32_t value) { Require(Number(size) == value); }
    // Once false, this stays false. Reading goes on after a mismatch, so the fields behind it
    // still move the reader forward.
    void Require(bool condition) { m_wellFormed = m_wellFormed && condition; }

    ByteView Rest() const { return m_rest; }
    bool IsWellFormed() const { return m_wellFormed; }

private:
    ByteView m_rest;
    bool m_wellFormed = true;
};

Service ReadService(FieldReader& reader)
{
    const int code = reader.Byte();
    // A code above 2 is still cast, to a value that equals no enumerator. The request is malformed
    // by then, and the callers' comparisons treat it like a service without data.
    reader.Require(code <= static_cast<int>(Service::Read));
    return static_cast<Service>(code);
}

std::wstring ReadAddress(FieldReader& reader)
{
    // Octets are written without leading zeros, so the bytes 10, 0, 0, 2 give 10.0.0.2. A head has
    // to be registered in the same spelling to be found by this text.
    std::wstring address = std::to_wstring(reader.Byte());
    for (int octet = 1; octet < 4; ++octet)
        address += L'.' + std::to_wstring(reader.Byte());
    return address;
}

// No field gives the length of the HART frame. A driver sends a request in one piece, and on loopback it stays so.
bool ReadProfinet(FieldReader& reader, ControllerRequest& request)
{
    constexpr std::uint32_t ProbeTarget = 0xFFFFFFFF;
    reader.Expect(3, 0);
    reader.Expect(1, Ipv4Address);
    request.head = ReadAddress(reader);
    reader.Expect(1, 0);
    reader.Expect(2, RoutingPort);
    // The sequence number comes a second time and must equal the one at the start, so
    // request.sequence has to be set before this function runs.
    reader.Expect(4, request.sequence);
    reader.Expect(4, RequestCode);
    // The next four bytes are read twice, because the service that decides their meaning comes
    // after them. This second reader keeps their position: for a read or write, 0, 0, 5, 3 means
    // slot 5, channel 3.
    FieldReader target(reader.Rest());
    const bool isProbeTarget = reader.Number(4) == ProbeTarget;
    request.service = ReadService(reader);
    reader.Expect(3, 0);
    if (request.service == Service::Probe) {
        reader.Require(isProbeTarget);
    } else {
        reader.Require(target.Number(2) == 0);
        request.slot = target.Byte();
        request.channel = target.Byte();
    }
    reader.Require(reader.Rest().size() <= (request.service == Service::Write ? LongestHartFrame : 0));
    // A write whose header has arrived without any frame byte is incomplete, not malformed.
    return request.service != Service::Write || !reader.Rest().empty();
}

bool ReadProfibus(FieldReader& reader, ControllerRequest& request)
{
    reader.Expect(1, 0);
    request.masterSlot = reader.Byte();
    reader.Expect(1, 0);
    request.service = ReadService(reader);
    reader.Require(request.service != Service::Probe);
    request.busAddress = reader.Byte();
    reader.Expect(2, 0);
    request.slot = reader.Byte();
    request.index = reader.Byte();
    const std::size_t length = reader.Number(1);
    if (request.service != Service::Write) {
        reader.Require(length == RecordLengthRead && reader.Rest().empty());
        return true;
    }
    // With a length of 10, six record bytes are well-formed but incomplete, ten complete the
    // request, and twelve make it malformed.
    reader.Require(length >= 1 && length <= LongestRecordWritten && reader.Rest().size() <= length);
    return reader.Rest().size() == length;
}

bool ReadProfibusProbe(FieldReader& reader)
{
    constexpr std::uint32_t AnyMaster = 0x00FF00, AnySlave = 0x00FF0000;
    // These seven bytes follow the nine already read, which makes exactly the 16 that the caller
    // has made sure of. The service keeps its default, Probe.
    reader.Expect(3, AnyMaster);
    reader.Expect(4, AnySlave);
    reader.Require(reader.Rest().empty());
    return true;
}

} // namespace

std::optional<ControllerRequest> ParseControllerRequest(ByteView received)
{
    if (received.size() < ShortestRequest)
        return std::nullopt;
    FieldReader reader(received);
    ControllerRequest request;
    request.sequence = reader.Number(4);
    reader.Expect(4, RequestCode);
    const auto route = static_cast<Route>(reader.Byte());
    request.network = route == Route::Profinet ? Network::Profinet : Network::Profibus;

    bool whole = false;
    switch (route) {
    // The size is tested first, because ReadProfinet reads its fixed fields without checking.
    // ReadProfibus relies on the same order.
    case Route::Profinet: whole = received.size() >= ProfinetHeaderSize && ReadProfinet(reader, request); break;
    case Route::Profibus: whole = received.size() >= ProfibusHeaderSize && ReadProfibus(reader, request); break;
    case Route::ProfibusProbe: whole = ReadProfibusProbe(reader); break;
    default: reader.Require(false);
    }
    request.malformed = !reader.IsWellFormed();
    // An incomplete request is waited for only while all fields read so far were right. An unknown
    // route leaves whole false, but is malformed and so is returned.
    if (!whole && !request.malformed)
        return std::nullopt;
    Append(request.data, reader.Rest());
    Append(request.raw, received);
    return request;
}

} // namespace testbench
