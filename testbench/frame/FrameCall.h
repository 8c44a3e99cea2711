#pragma once

#include <windows.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace testbench {

// The methods of the frame's interfaces, under their own names.
enum class Call {
    SaveRequest,
    LockDataSet,
    UnlockDataSet,
    GetXMLSchemaPath,
    OnParameterChanged,
    OnErrorMessage,
    OnProgress,
    OnUploadFinished,
    OnDownloadFinished,
    OnApplicationClosed,
    OnFunctionChanged,
    OnPrint,
    OnOnlineStateChanged,
    OnPreparedToRelease,
    OnPreparedToReleaseCommunication,
    OnInvokedFunctionFinished,
    OnScanResponse,
    OnStateTransition,
    OnScanResult,
    OnStartTransaction,
    OnAuditTrailEvent,
    OnEndTransaction,
    OnExplorerViewA,
    OnExplorerViewB,
    OnExplorerViewC,
    OpenActiveXControlRequest,
    CloseActiveXControlRequest,
    UserDialog,
    GetChildNodes,
    CreateChild,
    DeleteChild,
    GetDTMForSystemTag,
    ReleaseDTMForSystemTag,
    ReservedSlot, // any slot that no DTM of ours should reach
};

// One call that the frame received.
struct FrameCall {
    Call call;
    // The input arguments in order. Numbers are decimal; VARIANT_TRUE reads "true", VARIANT_FALSE "false".
    std::vector<std::wstring> arguments;
    // The thread that ran the call: the frame's, unless the caller used a pointer outside its apartment.
    DWORD thread;
};

// The state that a call of OnStateTransition tells of, as its document names it, such as "communicationSet".
std::wstring NewStateOf(const FrameCall& call);

std::ostream& operator<<(std::ostream& stream, Call call);
std::ostream& operator<<(std::ostream& stream, const FrameCall& call);

} // namespace testbench
