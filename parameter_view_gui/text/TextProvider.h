#pragma once

#include "parameter_view_gui/text/ITextResource.h"
#include "platform/com/Ptr.h"
#include "platform/idl/Companion.h"

#include <optional>

namespace gui {

// The texts of one page: its DTM's translations, or the built-in English ones.
class CTextProvider final : public ITextResource {
public:
    // The first that is not null is asked.
    void SetSources(com::Ptr<IDTMUIServices> uiServices, com::Ptr<IDTMBaseServices> baseServices);

    std::wstring GetText(const std::wstring& key) const override;
    std::wstring GetUIText(UIText text) const override;
    // The text itself when the DTM has no translation.
    std::wstring Translate(const std::wstring& text) const;

private:
    std::optional<std::wstring> AskDtm(const std::wstring& key) const;

    com::Ptr<IDTMUIServices> m_uiServices;
    com::Ptr<IDTMBaseServices> m_baseServices;
};

} // namespace gui
