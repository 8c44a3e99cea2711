#pragma once

#include "testbench/controller/HartInstrument.h"

#include <map>
#include <memory>
#include <mutex>

namespace testbench {

// The analogue channels of a remote I/O head and the instruments wired to them. Slots and channels count from 0, as in
// the DTMs' channel names. Thread-safe.
class RemoteHead {
public:
    explicit RemoteHead(std::shared_ptr<FaultPlan> faults = std::make_shared<FaultPlan>());

    // Replaces what was on the channel, which is also how a test changes an instrument's value.
    void Plug(int slot, int channel, const HartInstrument& instrument = {});

    // The instrument's answer; none if the channel is empty or the instrument keeps quiet.
    std::optional<Bytes> Exchange(int slot, int channel, ByteView frame);

    // Shared with the controller, if the head belongs to one.
    FaultPlan& Faults() { return *m_faults; }

private:
    std::shared_ptr<FaultPlan> m_faults;
    std::mutex m_mutex;
    std::map<std::pair<int, int>, HartInstrument> m_instruments;
};

} // namespace testbench
