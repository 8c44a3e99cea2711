/*
 * Turns failed HRESULTs into exceptions and reads reference counts.
 */
#include "testbench/frame/ComCalls.h"

#include <sstream>
#include <stdexcept>

namespace testbench {

void Succeed(HRESULT result, const std::source_location& where)
{
    // S_FALSE passes too; callers that need S_OK compare it themselves.
    if (SUCCEEDED(result))
        return;
    std::ostringstream message;
    message << "HRESULT 0x" << std::hex << result << " in " << where.function_name();
    throw std::runtime_error(message.str());
}

ULONG ReferenceCount(IUnknown& object)
{
    // Release returns the count that remains, so this pair changes nothing.
    object.AddRef();
    return object.Release();
}

} // namespace testbench
