#pragma once

#include "parameter_view_gui/controls/FdtTextControl.h"

namespace gui {

// An edit field that takes only typed characters of the packed-ASCII set, and turns small letters into capitals.
class CFdtPackedAsciiControl final : public CFdtTextControl {
public:
    static constexpr const wchar_t* TypeName = L"FdtPackedAsciiControl";

    using CFdtTextControl::CFdtTextControl;

    std::wstring GetTypeName() const override { return TypeName; }

private:
    DWORD ExtraEditStyle() const override { return ES_UPPERCASE; }

    bool AcceptsCharacter(wchar_t character) const override
    {
        return character == L'\b' || (character >= L' ' && character <= L'_') ||
               (character >= L'a' && character <= L'z');
    }
};

} // namespace gui
