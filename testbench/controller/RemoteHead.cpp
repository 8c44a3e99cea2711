/*
 * Finds the instrument on a slot and channel and has it answer a frame under the head's fault
 * plan.
 */
#include "testbench/controller/RemoteHead.h"

namespace testbench {

RemoteHead::RemoteHead(std::shared_ptr<FaultPlan> faults) : m_faults(std::move(faults)) {}

void RemoteHead::Plug(int slot, int channel, const HartInstrument& instrument)
{
    const std::scoped_lock lock(m_mutex);
    m_instruments[{slot, channel}] = instrument;
}

std::optional<Bytes> RemoteHead::Exchange(int slot, int channel, ByteView frame)
{
    const std::scoped_lock lock(m_mutex);
    const auto instrument = m_instruments.find({slot, channel});
    if (instrument == m_instruments.end())
        return std::nullopt;
    // The lock stays held while the instrument answers, so Plug can't replace it halfway.
    return instrument->second.AnswerFrame(frame, *m_faults);
}

} // namespace testbench
