#pragma once

#include "parameter_view_gui/activex/ControlRegistration.h"
#include "parameter_view_gui/activex/UIController.h"
#include "parameter_view_gui/text/TextProvider.h"

namespace gui {

// Binds a page to its DTM. The page starts as soon as it has both its window and its DTM, whichever comes first, and
// reads its layout and data set then. A window made anew later is built from what the page holds.
// The frame may end either during any call to the DTM, so call this only inside a win::HandlerScope.
class CFdtActiveXImpl {
public:
    CFdtActiveXImpl(std::wstring controlName, std::unique_ptr<IUIEditModel> editModel);

    // False when the page refuses the call, or could not register with the DTM.
    bool Init(const std::wstring& invokeId, const std::wstring& functionCall, IUnknown* dtm,
              IDtmActiveXControl& control);
    bool PrepareToRelease();
    void UpdateUI(UpdateKind kind, const std::wstring& document);

    void OnWindowCreated(HWND window);
    std::optional<LRESULT> OnMessage(const win::Message& message);

private:
    enum class Progress { NotStarted, Reading, Started };

    void Start();
    void ReadOnce();
    void FillWindow();
    void InitFromDocument();
    std::wstring ReadStatusDocument() const;
    void OnDestroy();

    std::wstring m_controlName;
    std::unique_ptr<IUIEditModel> m_editModel;
    CTextProvider m_texts;
    bool m_initialized = false;
    Progress m_progress = Progress::NotStarted;
    std::wstring m_invokeId;
    com::Ptr<IUnknown> m_dtm;
    std::unique_ptr<ControlRegistration> m_registration;
    CUIController m_controller{m_texts};
};

} // namespace gui
