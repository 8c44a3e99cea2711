/*
 * Keeps one byte record for each slot and index pair and returns copies of it, with a mutex held
 * during both operations.
 */
#include "testbench/controller/ProfibusSlave.h"

namespace testbench {

bool ProfibusSlave::Write(int slot, int index, ByteView data)
{
    const std::scoped_lock lock(m_recordsMutex);
    // The first write creates the record.
    m_records[{slot, index}].assign(data.begin(), data.end());
    return true;
}

std::optional<Bytes> ProfibusSlave::Read(int slot, int index)
{
    const std::scoped_lock lock(m_recordsMutex);
    const auto record = m_records.find({slot, index});
    if (record == m_records.end())
        return std::nullopt;
    return record->second;
}

} // namespace testbench
