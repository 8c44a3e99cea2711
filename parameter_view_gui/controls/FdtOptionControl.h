#pragma once

#include "parameter_view_gui/controls/ButtonColumn.h"
#include "parameter_view_gui/controls/ChoiceCollection.h"
#include "parameter_view_gui/controls/FdtValueControl.h"

namespace gui {

// A radio button for each entry of a choice list.
class CFdtOptionControl final : public CFdtValueControl {
public:
    static constexpr const wchar_t* TypeName = L"FdtOptionControl";

    CFdtOptionControl(int controlId, const ControlSite& site);

    std::wstring GetTypeName() const override { return TypeName; }

    // Before Create. Without a selection, the first entry is selected.
    void SetChoices(const CChoiceCollection& choices);

private:
    void CreateInputs() override;
    std::vector<HWND> Inputs() const override { return m_buttons.Windows(); }
    void ReadControlData(const xml::Node& controlData) override;

    void ShowSelection() const;
    void OnClick(int position, bool checked);

    CChoiceCollection m_choices;
    CButtonColumn m_buttons{[this](int position, bool checked) { OnClick(position, checked); }};
};

} // namespace gui
