#include "parameter_view_gui/model/EditModel.h"

#include "parameter_view_gui/model/IActionArea.h"
#include "parameter_view_gui/model/IIdentificationArea.h"
#include "parameter_view_gui/model/IStatusArea.h"
#include "parameter_view_gui/model/IToolbarArea.h"
#include "parameter_view_gui/text/IconCache.h"
#include "platform/com/Automation.h"

namespace gui {
namespace {

constexpr int CancelAction = 0;
constexpr int OkAction = 1;
constexpr int ApplyAction = 2;
constexpr int NavigationAction = 10;

constexpr unsigned FirstView = 1;
constexpr wchar_t EmptyLayout[] =
    L"<UILayoutDescription>    <NavigationArea/>    <ApplicationArea/></UILayoutDescription>";

} // namespace

void CEditModel::Initialize(IUIController& controller, IUnknown* dtm, const std::wstring& invokeId)
{
    m_controller = &controller;
    m_services = com::Query<IDTMBaseServices>(dtm);
    m_invokeId = invokeId;
    m_completeDataSet.clear();
}

void CEditModel::Start()
{
    m_layout = GetItem(L"LayoutDescription").value_or(EmptyLayout);
}

// A layout that breaks off leaves the views before the fault, and the user still gets the buttons to close the page.
// Later windows show the data set as the DTM's notifications have kept it.
void CEditModel::FillWindow()
{
    com::Guard([&] { m_controller->LoadLayout(m_layout); });
    FillAreas();
    if (!std::exchange(m_hasReadDataSet, true))
        ReadCompleteDataSet();
    m_controller->ShowView(FirstView);
}

bool CEditModel::IsEditAllowed() const
{
    return m_controller->GetUserLevel() != L"observer" && m_controller->IsDataSetLocked();
}

void CEditModel::UpdateUI(UpdateKind kind, const std::wstring&)
{
    if (kind == UpdateKind::DataSet)
        ReadCompleteDataSet();
}

bool CEditModel::OnAction(CActionEvent& event)
{
    switch (event.actionId) {
    case CancelAction: CancelChanges(); return true;
    case OkAction:
        if (ApplyChanges())
            CloseRequest();
        return true;
    case ApplyAction: ApplyChanges(); return true;
    case NavigationAction: m_controller->HideNavigation(event.state != ActionState::Checked); return true;
    default: return false;
    }
}

bool CEditModel::OnViewActivated(CViewActivatedEvent&)
{
    RefreshView();
    return true;
}

bool CEditModel::OnTextDataSet(CTextDataSetEvent& event)
{
    return Change(event.source.tag, com::TextVariant(event.text));
}

void CEditModel::FillAreas()
{
    m_controller->GetIdentificationArea().SetLine1(L"Vormo Hart Communication");
    m_controller->GetIdentificationArea().SetLine2(L"TIREL S.A.");

    IActionArea& actions = m_controller->GetActionArea();
    actions.AddButton(CancelAction, L"Cancel", ButtonSide::Right);
    actions.AddButton(OkAction, L"OK", ButtonSide::Right);
    actions.AddButton(ApplyAction, L"Apply", ButtonSide::Right);

    m_controller->GetToolbarArea().AddIconButton(
        {NavigationAction, ToolbarButtonType::Checked, L"Show/Hide navigation tree."}, GetIcon(Icon::NavigationTree));
    m_controller->GetStatusArea().SetDataSource(DataSource::Device);
}

void CEditModel::ReadCompleteDataSet()
{
    std::wstring dataSet = GetItem(L"CompleteDataSet").value_or(L"");
    if (dataSet.empty())
        return;
    m_completeDataSet = std::move(dataSet);
    RefreshView();
}

// The view gets a copy: a notification may replace the data set while it is being shown.
void CEditModel::RefreshView()
{
    if (const std::wstring dataSet = m_completeDataSet; !dataSet.empty())
        com::Guard([&] { m_controller->UpdateView(m_controller->GetCurrentViewId(), dataSet); });
}

bool CEditModel::ApplyChanges()
{
    return Change(L"ApplyChanges", com::Variant());
}

// The frame may refuse the close request or answer it much later, and meanwhile the page is still the user's.
void CEditModel::CancelChanges()
{
    Change(L"CancelChanges", com::Variant());
    CloseRequest();
}

// Each change that the DTM accepts is followed by what the DTM then holds, before anything else happens to the page.
bool CEditModel::Change(const std::wstring& name, const VARIANT& value)
{
    if (!SetItem(name, value))
        return false;
    ReadCompleteDataSet();
    return true;
}

std::optional<std::wstring> CEditModel::GetItem(const wchar_t* name) const
{
    std::optional<std::wstring> text;
    if (const auto services = m_services) {
        com::Guard([&] {
            com::Variant value;
            com::Check(services->GetItem(com::Bstr(name), &value));
            text = com::ToString(value);
        });
    }
    return text;
}

bool CEditModel::SetItem(const std::wstring& name, const VARIANT& value) const
{
    const auto services = m_services;
    VARIANT_BOOL accepted = VARIANT_FALSE;
    return services && SUCCEEDED(services->SetItem(com::Bstr(name), value, &accepted)) && accepted != VARIANT_FALSE;
}

void CEditModel::CloseRequest() const
{
    if (const auto services = m_services; services && !m_invokeId.empty())
        services->CloseRequest(com::Bstr(m_invokeId));
}

} // namespace gui
