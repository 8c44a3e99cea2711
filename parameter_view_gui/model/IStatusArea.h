#pragma once

#include <string>

namespace gui {

enum class ConnectionState { Online = 0, Offline = 1, GoingOnline = 2, GoingOffline = 3, Aborted = 4 };
enum class DataSetState { Default = 0, ValidModified = 1, InvalidModified = 2, AllDataLoaded = 3 };
enum class DataSource { None = 0, DataSet = 1, DataSetLocked = 2, Device = 3, DeviceLocked = 4 };
enum class DiagnosticState {
    None = 0,
    Failure = 1,
    FunctionalCheck = 2,
    OffSpecification = 3,
    MaintenanceRequired = 4,
    Ok = 5,
};

// The status bar of a page, with one pane for each of these.
class IStatusArea {
public:
    virtual ~IStatusArea() = default;

    virtual void SetConnectionState(ConnectionState state) = 0;
    // The sign stays for a moment after the end, so that short gaps don't make it blink.
    virtual void SetCommunicating(bool communicating) = 0;
    virtual void SetDataSource(DataSource source) = 0;
    virtual void SetDataSetState(DataSetState state) = 0;
    virtual void SetModifiedInDevice(bool modified) = 0;
    virtual void SetDirectMode(bool direct) = 0;
    virtual void SetDiagnosticState(DiagnosticState state) = 0;
    virtual void SetStatusText(const std::wstring& text) = 0;
};

} // namespace gui
