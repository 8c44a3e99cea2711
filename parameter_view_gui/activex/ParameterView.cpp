/*
 * The COM side of the page: it converts automation arguments and results and leaves the work to
 * CFdtActiveXImpl. Each entry point opens a handler scope before it calls the implementation,
 * which may retire objects that handlers are still using.
 */
#include "parameter_view_gui/activex/ParameterView.h"

#include "parameter_view_gui/activex/ParameterViewResources.h"
#include "parameter_view_gui/model/EditModel.h"
#include "platform/com/Automation.h"
#include "platform/window/HandlerScope.h"

namespace gui {

CParameterView::CParameterView(std::wstring controlName)
    : m_impl(std::make_unique<CFdtActiveXImpl>(std::move(controlName), std::make_unique<CEditModel>()))
{
    UseDialog(IDD_PARAMETER_VIEW);
}

HRESULT CParameterView::Init(BSTR invokeId, BSTR functionCall, IUnknown* dtm, VARIANT_BOOL* result)
{
    const win::HandlerScope scope;
    // The frame may drop its last reference while the DTM is being called, and the code after that
    // call still uses members.
    const auto alive = KeepAlive();
    return com::Return(result, [&] {
        return com::ToVariantBool(m_impl->Init(com::ToString(invokeId), com::ToString(functionCall), dtm, *this));
    });
}

HRESULT CParameterView::PrepareToRelease(VARIANT_BOOL* result)
{
    const win::HandlerScope scope;
    return com::Return(result, [&] { return com::ToVariantBool(m_impl->PrepareToRelease()); });
}

HRESULT CParameterView::UpdateUI(long kind, VARIANT value)
{
    const win::HandlerScope scope;
    const HRESULT result = com::Guard([&] { m_impl->UpdateUI(static_cast<UpdateKind>(kind), com::ToString(value)); });
    // The caller sees only S_OK or E_FAIL, whatever the actual error code was.
    return SUCCEEDED(result) ? S_OK : E_FAIL;
}

// The last reference may go inside a handler of one of the page's windows, which still needs the page's objects.
void CParameterView::FinalRelease()
{
    const win::HandlerScope scope;
    Shutdown();
    // Leaves m_impl null, which is why OnMessage tests it.
    win::HandlerScope::Retire(std::move(m_impl));
}

std::optional<LRESULT> CParameterView::OnMessage(const win::Message& message)
{
    const auto alive = KeepAlive();
    const std::optional<LRESULT> result = m_impl ? m_impl->OnMessage(message) : std::nullopt;
    // Tests whether there is a result, not its value: the 0 returned for WM_SIZE counts as handled
    // and the base class doesn't see that message.
    return result ? result : Control::OnMessage(message);
}

} // namespace gui
