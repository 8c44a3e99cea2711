#pragma once

#include "testbench/controller/Bytes.h"

#include <map>
#include <mutex>
#include <optional>

namespace testbench {

// A DPV1 slave: records by slot and index, which read back as they were last written. Thread-safe.
class ProfibusSlave {
public:
    virtual ~ProfibusSlave() = default;

    // False if the slave refuses the data.
    virtual bool Write(int slot, int index, ByteView data);
    // None if the slave has no such record.
    virtual std::optional<Bytes> Read(int slot, int index);

private:
    std::mutex m_recordsMutex;
    std::map<std::pair<int, int>, Bytes> m_records;
};

} // namespace testbench
