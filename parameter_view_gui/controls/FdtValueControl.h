#pragma once

#include "parameter_view_gui/controls/FdtControlBase.h"
#include "parameter_view_gui/controls/IValidator.h"

#include <memory>
#include <optional>

namespace gui {

// A control that shows a value of the DTM in a row of label, state icon, its own input windows and perhaps a unit.
class CFdtValueControl : public CFdtControlBase {
public:
    ControlState GetState() const final { return m_state; }
    void SetLabel(const std::wstring& label) final;
    void Update(const xml::Node& controlData) override;

    // Takes effect at Create.
    void SetLabelLines(int lines);
    void SetUnit(const std::wstring& unit);
    // For the text and bit controls. ReadValidator takes the element's, or none.
    void SetValidator(std::unique_ptr<IValidator> validator) { m_validator = std::move(validator); }
    void ReadValidator(const xml::Node& element);

    bool IsAvailable() const { return m_available; }
    bool IsModified() const { return m_modified; }

protected:
    static constexpr SIZE FieldSize{150, 24};
    static constexpr int ButtonHeight = 16;

    CFdtValueControl(int controlId, const ControlSite& site, SIZE controlSize = FieldSize);

    virtual void CreateInputs() = 0;
    virtual std::vector<HWND> Inputs() const = 0;
    // Runs with events blocked, and is followed by RefreshState.
    virtual void ReadControlData(const xml::Node& controlData) = 0;
    virtual std::wstring TextToValidate() const { return {}; }
    void EnableInput(bool enable) override;

    // Where an input window goes; buttons stand in rows, one below the other.
    RECT InputBounds(int row = 0) const;
    void CreateUnit();
    // For a control that uses the windows of a dialog. Any of them may be null.
    void AttachRow(HWND label, HWND icon, HWND unit);

    // The validator's message when the value that is shown fails.
    std::optional<std::wstring> Validate() const;
    bool AreEventsBlocked() const { return m_eventsBlocked; }
    // A rejection becomes the semantic error.
    void Raise(CUIEventBase& event);
    void RefreshState();

    // Each resets what the control data leave out, except for the unit and the texts of the label.
    void ReadAvailable(const xml::Node& controlData);
    void ReadModified(const xml::Node& controlData);
    void ReadRefreshing(const xml::Node& controlData);
    void ReadSemanticError(const xml::Node& controlData, std::wstring_view attribute = L"semanticError");
    void ReadLabelAndTooltip(const xml::Node& controlData);
    void ReadUnit(const xml::Node& controlData);

private:
    struct StateDisplay {
        ControlState state;
        std::wstring tooltip;
    };

    void CreateWindows() final;
    std::vector<HWND> Windows() const final;
    StateDisplay CurrentDisplay() const;
    std::wstring StateText(UIText text) const;
    void SetStateIcon(ControlState state) const;

    int m_labelHeight;
    std::shared_ptr<const IValidator> m_validator;
    ControlState m_state = ControlState::Normal;
    unsigned m_stateRefreshes = 0;
    std::optional<std::wstring> m_semanticError;
    bool m_available = true;
    bool m_modified = false;
    bool m_refreshing = false;
    bool m_eventsBlocked = false;
    win::Window m_label;
    win::Window m_icon;
    win::Window m_unit;
};

} // namespace gui
