#pragma once

#include "parameter_view_gui/model/IUIEditModel.h"
#include "platform/com/Ptr.h"
#include "platform/idl/Companion.h"

#include <optional>

namespace gui {

// Shows a DTM's layout and data set, and sends it each text edit at once. The DTM keeps the edits pending until they
// are applied or cancelled. Selections in combo boxes, options and bit boxes are not sent.
class CEditModel final : public IUIEditModel, private IUIEventCallback {
public:
    void Initialize(IUIController& controller, IUnknown* dtm, const std::wstring& invokeId) override;
    void Start() override;
    void FillWindow() override;
    void ReleaseServices() override { m_services = nullptr; }

    bool Dispatch(CUIEventBase& event) override { return event.Accept(*this); }
    bool IsEditAllowed() const override;
    void UpdateUI(UpdateKind kind, const std::wstring& document) override;

private:
    bool OnAction(CActionEvent& event) override;
    bool OnViewActivated(CViewActivatedEvent& event) override;
    bool OnTextDataSet(CTextDataSetEvent& event) override;

    void FillAreas();
    void ReadCompleteDataSet();
    void RefreshView();
    bool ApplyChanges();
    void CancelChanges();
    bool Change(const std::wstring& name, const VARIANT& value);

    // The page may release the services during any of these, so each call holds them.
    std::optional<std::wstring> GetItem(const wchar_t* name) const;
    bool SetItem(const std::wstring& name, const VARIANT& value) const;
    void CloseRequest() const;

    IUIController* m_controller = nullptr;
    com::Ptr<IDTMBaseServices> m_services;
    std::wstring m_invokeId;
    std::wstring m_layout;
    bool m_hasReadDataSet = false;
    std::wstring m_completeDataSet;
};

} // namespace gui
