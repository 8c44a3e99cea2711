/*
 * Turns the outcome of a request into the bytes of a reply, and cuts those bytes into pieces for
 * delivery in several segments. A reply is one 16-byte block, a second such block for PROFINET,
 * and then the data. Header faults are drawn from the FaultPlan while the bytes are built, so
 * encoding a reply uses up planned faults, while cutting it changes no byte.
 */
#include "testbench/controller/ControllerReply.h"

#include <set>

namespace testbench {
namespace {

constexpr std::uint32_t Marker = 0x3030;
constexpr std::size_t BlockSize = 16;

void AppendBlock(Bytes& bytes, std::uint32_t sequence, ReplyState state, std::uint8_t code, std::optional<Fault> fault)
{
    constexpr std::uint32_t UnknownState = 7;
    AppendWord(bytes, fault == Fault::WrongSequence ? sequence - 1 : sequence);
    AppendWord(bytes, fault == Fault::WrongState ? UnknownState : static_cast<std::uint32_t>(state));
    AppendWord(bytes, fault == Fault::WrongMarker ? Marker + 1 : Marker);
    Append(bytes, Bytes{code, 0, 0, 0});
}

// Pieces that end at the given offsets, the last of which is the reply's size.
std::vector<Bytes> Cut(const Bytes& reply, const std::set<std::size_t>& ends)
{
    std::vector<Bytes> pieces;
    auto start = reply.begin();
    // The ends come sorted and without duplicates. The size must be among them, as it stops the
    // loop: a 16-byte PROFINET reply never gets to the ends 32 and 34.
    for (auto end = ends.begin(); start != reply.end(); ++end) {
        pieces.emplace_back(start, reply.begin() + *end);
        start = reply.begin() + *end;
    }
    return pieces;
}

} // namespace

Bytes EncodeReply(const ControllerRequest& request, const ControllerReply& reply, FaultPlan& faults)
{
    // Drawn once, so both PROFINET blocks carry the same fault.
    const auto fault = faults.Take({Fault::WrongSequence, Fault::WrongMarker, Fault::WrongState}, request.service);
    Bytes bytes;
    AppendBlock(bytes, request.sequence, reply.state, reply.error, fault);
    if (request.network == Network::Profinet) {
        // Asked for PROFINET alone, so that a PROFIBUS reply leaves the fault waiting.
        if (faults.Take({Fault::ControllerBlockOnly}, request.service))
            return bytes;
        AppendBlock(bytes, request.sequence, reply.state, static_cast<std::uint8_t>(reply.status), fault);
    }
    Append(bytes, reply.data);
    return bytes;
}

std::vector<Bytes> SplitReply(Network network, const Bytes& reply)
{
    // Nothing announces the length of a DPV1 record, so it travels with the end of its header.
    std::set<std::size_t> ends{3, BlockSize - 4, reply.size()};
    if (network == Network::Profinet)
        ends.insert({BlockSize, 2 * BlockSize, 2 * BlockSize + 2, reply.size() - 1});

    return Cut(reply, ends);
}

std::vector<Bytes> SplitAfterHeader(Network network, const Bytes& reply)
{
    const std::size_t headers = network == Network::Profinet ? 2 * BlockSize : BlockSize;
    // The minimum keeps a lone 16-byte PROFINET block in one piece.
    return Cut(reply, {std::min(headers, reply.size()), reply.size()});
}

} // namespace testbench
