#pragma once

#include "parameter_view_gui/controls/ButtonColumn.h"
#include "parameter_view_gui/controls/FdtValueControl.h"

namespace gui {

// A named bit or group of bits. Its box is checked when all of them are set.
struct CBitEnumerator {
    uint32_t mask = 0;
    std::wstring label;
    std::wstring tooltip;
};

// A number shown as one check box for each of its named bits.
class CFdtBitEnumeratedControl final : public CFdtValueControl {
public:
    static constexpr const wchar_t* TypeName = L"FdtBitEnumeratedControl";

    CFdtBitEnumeratedControl(int controlId, const ControlSite& site)
        : CFdtValueControl(controlId, site, {0, ButtonHeight})
    {}

    std::wstring GetTypeName() const override { return TypeName; }

    // Before Create.
    void SetEnumerators(const std::vector<CBitEnumerator>& enumerators) { m_enumerators = enumerators; }

private:
    void CreateInputs() override;
    std::vector<HWND> Inputs() const override { return m_boxes.Windows(); }
    void ReadControlData(const xml::Node& controlData) override;
    std::wstring TextToValidate() const override;

    void ShowValue(uint32_t value);
    void OnClick(int position, bool checked);

    std::vector<CBitEnumerator> m_enumerators;
    uint32_t m_value = 0;
    CButtonColumn m_boxes{[this](int position, bool checked) { OnClick(position, checked); }};
};

} // namespace gui
