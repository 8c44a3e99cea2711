#pragma once

#include "parameter_view_gui/model/IInternalUpdateUI.h"
#include "parameter_view_gui/model/IStatusArea.h"
#include "parameter_view_gui/text/ITextResource.h"
#include "parameter_view_gui/text/IconCache.h"
#include "platform/window/Window.h"

namespace gui {

// From the words of a status document. An unknown word means offline, or default.
ConnectionState ParseConnectionState(const std::wstring& text);
DataSetState ParseDataSetState(const std::wstring& text);

// The status bar, which follows the DTM's status documents.
class CStatusArea final : public win::Window, public IStatusArea, public IInternalUpdateUI {
public:
    // What a pane shows for one state.
    struct Sign {
        Icon icon = Icon::None;
        std::optional<UIText> text = {};
    };

    CStatusArea(HWND parent, const ITextResource& texts);

    int Height() const { return m_height; }

    void UpdateUI(UpdateKind kind, const std::wstring& document) override;

    void SetConnectionState(ConnectionState state) override;
    void SetCommunicating(bool communicating) override;
    void SetDataSource(DataSource source) override;
    void SetDataSetState(DataSetState state) override;
    void SetModifiedInDevice(bool modified) override;
    void SetDirectMode(bool direct) override;
    void SetDiagnosticState(DiagnosticState state) override;
    void SetStatusText(const std::wstring& text) override;

private:
    enum class Pane { Connection, Communication, Source, DataSet, Modified, DirectMode, Diagnosis, Spare, Text };

    std::optional<LRESULT> OnMessage(const win::Message& message) override;
    void CreatePanes();
    // The wide panes show the text; the narrow ones have it as their tooltip.
    void Show(Pane pane, const Sign& sign);
    void SendText(UINT message, Pane pane, const std::wstring& text);

    const ITextResource& m_texts;
    int m_height = 0;
};

} // namespace gui
