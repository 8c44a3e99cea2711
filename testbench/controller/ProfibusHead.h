#pragma once

#include "testbench/controller/ProfibusSlave.h"
#include "testbench/controller/RemoteHead.h"

namespace testbench {

// A remote head as a DPV1 slave. A write to a slot and index carries a HART request to channel index - 1, and reads
// give the channel's status and the answer. It needs no socket, so a scripted parent DTM can own one.
class ProfibusHead : public RemoteHead, public ProfibusSlave {
public:
    using RemoteHead::RemoteHead;

    // For the faults of a PROFIBUS head and of its instruments.
    void FailNext(Fault fault, int times = 1) { Faults().Add(fault, times, std::nullopt); }

    bool Write(int slot, int index, ByteView data) override;
    std::optional<Bytes> Read(int slot, int index) override;
};

} // namespace testbench
