/*
 * Turns recorded calls into readable text for test output and reads the new state out of a
 * transition call. A call prints as its name followed by its quoted arguments, with the name
 * looked up by the enumerator's position in a table.
 */
#include "testbench/frame/FrameCall.h"

#include "testbench/frame/FrameDocuments.h"
#include "testbench/frame/Utf8.h"

#include <array>
#include <ostream>
#include <utility>

namespace testbench {
namespace {

// The order must match the enumerators of Call, because the value is the index. A new enumerator
// needs its name at the same position.
constexpr std::array CallNames = {"SaveRequest",
                                  "LockDataSet",
                                  "UnlockDataSet",
                                  "GetXMLSchemaPath",
                                  "OnParameterChanged",
                                  "OnErrorMessage",
                                  "OnProgress",
                                  "OnUploadFinished",
                                  "OnDownloadFinished",
                                  "OnApplicationClosed",
                                  "OnFunctionChanged",
                                  "OnPrint",
                                  "OnOnlineStateChanged",
                                  "OnPreparedToRelease",
                                  "OnPreparedToReleaseCommunication",
                                  "OnInvokedFunctionFinished",
                                  "OnScanResponse",
                                  "OnStateTransition",
                                  "OnScanResult",
                                  "OnStartTransaction",
                                  "OnAuditTrailEvent",
                                  "OnEndTransaction",
                                  "OnExplorerViewA",
                                  "OnExplorerViewB",
                                  "OnExplorerViewC",
                                  "OpenActiveXControlRequest",
                                  "CloseActiveXControlRequest",
                                  "UserDialog",
                                  "GetChildNodes",
                                  "CreateChild",
                                  "DeleteChild",
                                  "GetDTMForSystemTag",
                                  "ReleaseDTMForSystemTag",
                                  "ReservedSlot"};
// ReservedSlot is the last enumerator, with value 33, so 34 names are required. This catches a
// missing or extra name but not two that are swapped.
static_assert(CallNames.size() == static_cast<size_t>(Call::ReservedSlot) + 1);

} // namespace

std::ostream& operator<<(std::ostream& stream, Call call)
{
    // A value outside the enumeration makes at() throw std::out_of_range instead of reading past
    // the table.
    return stream << CallNames.at(static_cast<size_t>(call));
}

std::ostream& operator<<(std::ostream& stream, const FrameCall& call)
{
    stream << call.call << '(';
    const char* separator = "";
    // The exchange yields an empty separator once and a comma afterwards. Numbers and flags are
    // quoted too, as in OnProgress("A", "Load", "50", "true"); quotes inside an argument are not
    // escaped.
    for (const std::wstring& argument : call.arguments)
        stream << std::exchange(separator, ", ") << '"' << ToUtf8(argument) << '"';
    return stream << ')';
}

std::wstring NewStateOf(const FrameCall& call)
{
    // Argument 0 is the system tag and argument 1 the transition document. A call with fewer than
    // two arguments throws.
    return ValueOf(call.arguments.at(1), L"//CurrentState/@fdt:dtmStateMachine");
}

} // namespace testbench
