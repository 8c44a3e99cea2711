#pragma once

#include <string>

namespace gui {

enum class UpdateKind : long { Status = 1, ExplorerView = 3, DataSet = 13 };

// A part of the page that acts on the DTM's notifications.
class IInternalUpdateUI {
public:
    virtual ~IInternalUpdateUI() = default;

    virtual void UpdateUI(UpdateKind kind, const std::wstring& document) = 0;
};

} // namespace gui
