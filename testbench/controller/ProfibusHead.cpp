/*
 * A write runs the whole HART exchange at once and stores its outcome as a status record, and a
 * read hands that record back. The record in the base slave is thus the link between the two.
 * Planned faults can take the place of the stored record when it is read.
 */
#include "testbench/controller/ProfibusHead.h"

#include <algorithm>
#include <array>

namespace testbench {
namespace {

constexpr std::array<std::uint8_t, 2> RequestHeader{0x00, 0x05};

enum class ChannelStatus : std::uint8_t { Error = 0, NoAnswerYet = 1, Busy = 3, Ready = 4 };

Bytes StatusRecord(ChannelStatus status, ByteView answer = {})
{
    Bytes record{static_cast<std::uint8_t>(status), 0};
    Append(record, answer);
    return record;
}

} // namespace

bool ProfibusHead::Write(int slot, int index, ByteView data)
{
    if (data.size() < RequestHeader.size() || !std::ranges::equal(data.first(RequestHeader.size()), RequestHeader))
        return false;
    // Data written to index 4 without the two header bytes goes to channel 3, but its answer is
    // stored under index 4.
    const auto answer = Exchange(slot, index - 1, data.subspan(RequestHeader.size()));
    const Bytes record = answer ? StatusRecord(ChannelStatus::Ready, *answer) : StatusRecord(ChannelStatus::Error);
    return ProfibusSlave::Write(slot, index, record);
}

std::optional<Bytes> ProfibusHead::Read(int slot, int index)
{
    // A fault returns before the stored record is touched, so a later read can still fetch the
    // answer.
    const auto fault = Faults().Take({Fault::HeadBusy, Fault::HeadError, Fault::HeadNoAnswerYet}, Service::Read);
    if (fault == Fault::HeadBusy)
        return StatusRecord(ChannelStatus::Busy);
    if (fault == Fault::HeadNoAnswerYet)
        return StatusRecord(ChannelStatus::NoAnswerYet);
    if (fault == Fault::HeadError)
        return StatusRecord(ChannelStatus::Error);
    // Reading before the first write gives an error record, not none.
    return ProfibusSlave::Read(slot, index).value_or(StatusRecord(ChannelStatus::Error));
}

} // namespace testbench
