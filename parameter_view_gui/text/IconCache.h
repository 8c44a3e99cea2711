#pragma once

#include <windows.h>

namespace gui {

constexpr int IconSize = 16;

// The icons of the resource library that the page shows, by their resource numbers.
enum class Icon {
    None = 0,
    Aborted = 1,
    Disconnected = 2,
    GoingOffline = 3,
    GoingOnline = 4,
    Connected = 5,
    DataSet = 6,
    DataSetLocked = 7,
    Device = 8,
    DeviceLocked = 9,
    MaintenanceRequired = 11,
    Failure = 12,
    FunctionalCheck = 13,
    DirectMode = 15,
    Refreshing = 16,
    NavigationTree = 27,
    NotAvailable = 29,
    Error = 30,
    Modified = 31,
    Normal = 34,
    OffSpecification = 35,
    Ok = 36,
    ModifiedInDevice = 37,
    Last = ModifiedInDevice,
};

// All pages of the module share the icons: the first lease loads them, and the end of the last destroys them.
class IconCacheLease {
public:
    IconCacheLease();
    IconCacheLease(const IconCacheLease&) = delete;
    IconCacheLease& operator=(const IconCacheLease&) = delete;
    ~IconCacheLease();
};

// Owned by the cache. Null without a lease or without the resource library.
HICON GetIcon(Icon icon);

} // namespace gui
