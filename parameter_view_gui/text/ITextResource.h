#pragma once

#include <string>

namespace gui {

// The page's own texts. A DTM translates them under the key "UI_TEXT_" and the number.
enum class UIText : unsigned {
    Connected = 0,
    Disconnected = 1,
    ValidModified = 3,
    InvalidModified = 4,
    AllDataLoaded = 5,
    Default = 6,
    Communicating = 7,
    DataSet = 8,
    DataSetLocked = 9,
    Device = 10,
    DeviceLocked = 11,
    Failure = 13,
    FunctionalCheck = 14,
    OffSpecification = 15,
    MaintenanceRequired = 16,
    Ok = 17,
    DiagnosisDeactivated = 18,
    UnknownValidationError = 19,
    ValueOutOfRange = 20,
    LengthOutOfRange = 21,
    NotAWholeNumber = 22,
    NotAFloatingNumber = 23,
    NotDivisible = 24,
    ModifiedInDevice = 25,
    DirectMode = 26,
    ButtonDisabled = 27,
    ValueNotAvailable = 28,
    ValueRefreshing = 29,
    ValueModified = 30,
    Collapse = 31,
    Expand = 32,
};

// Where a page gets its texts. Each call may ask the DTM.
class ITextResource {
public:
    virtual ~ITextResource() = default;

    // "##" and the key when there is no such text.
    virtual std::wstring GetText(const std::wstring& key) const = 0;
    // Falls back to the built-in English text.
    virtual std::wstring GetUIText(UIText text) const = 0;
};

} // namespace gui
