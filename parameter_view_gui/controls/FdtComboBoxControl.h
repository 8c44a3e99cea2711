/*
 * Declares a value control around a drop-down list whose entries are kept twice, in the window and
 * in m_choices. Notifications of the combo box lead to either MakeRoomForList or
 * OnSelectionChanged.
 */
#pragma once

#include "parameter_view_gui/controls/ChoiceCollection.h"
#include "parameter_view_gui/controls/FdtValueControl.h"

namespace gui {

// A drop-down list. The data set may replace its entries.
class CFdtComboBoxControl final : public CFdtValueControl {
public:
    static constexpr const wchar_t* TypeName = L"FdtComboBoxControl";

    CFdtComboBoxControl(int controlId, const ControlSite& site) : CFdtValueControl(controlId, site) {}

    std::wstring GetTypeName() const override { return TypeName; }

    // After Create.
    void SetChoices(const CChoiceCollection& choices);

private:
    void CreateInputs() override;
    std::vector<HWND> Inputs() const override { return {m_comboBox.Hwnd()}; }
    void ReadControlData(const xml::Node& controlData) override;

    std::optional<LRESULT> OnComboBoxMessage(const win::Message& message);
    // Runs at each drop-down notification, which comes before the list is visible.
    void MakeRoomForList() const;
    void OnSelectionChanged();

    // Supplies the tag and caption for a list position, so it must change together with the
    // window's entries.
    CChoiceCollection m_choices;
    win::ChildWindow m_comboBox{[this](const win::Message& message) { return OnComboBoxMessage(message); }};
};

} // namespace gui
