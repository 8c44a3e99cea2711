#include "parameter_view_gui/views/ApplicationViewBase.h"

#include "parameter_view_gui/text/ValueConversions.h"
#include "parameter_view_gui/text/XmlFunctions.h"

#include <algorithm>
#include <utility>

namespace gui {
namespace {

ViewState ViewStateOf(ControlState state)
{
    switch (state) {
    case ControlState::Modified: return ViewState::Modified;
    case ControlState::Refreshing: return ViewState::Refreshing;
    case ControlState::NotAvailable: return ViewState::NotAvailable;
    case ControlState::Error: return ViewState::Error;
    default: return ViewState::Normal;
    }
}

// Of two with one tag, the first counts.
std::map<std::wstring, xml::Node> ControlDataByTag(const xml::Node& dataSet)
{
    std::map<std::wstring, xml::Node> byTag;
    for (const xml::Node& controlData : dataSet.SelectAll(L"//ControlData")) {
        if (const auto tag = controlData.Attribute(L"tag"))
            byTag.emplace(*tag, controlData);
    }
    return byTag;
}

} // namespace

// The controls go while the window still handles messages, and those must not find a map that is being destroyed.
CApplicationViewBase::~CApplicationViewBase()
{
    m_layoutManager.reset();
    while (!m_controls.empty())
        m_controls.extract(m_controls.begin());
}

void CApplicationViewBase::AddControl(std::unique_ptr<IFdtControl> control)
{
    if (!control)
        return;
    const int id = control->GetControlId();
    const auto [entry, isNew] = m_controls.try_emplace(id, std::move(control));
    if (!isNew)
        return;
    entry->second->SetViewId(GetViewId());
    if (m_layoutManager)
        m_layoutManager->AddItem(*entry->second);
}

// While a control asks the DTM for a text, a newer data set may arrive. What is left of this one is then out of date.
void CApplicationViewBase::UpdateData(const std::wstring& dataSet)
{
    const xml::Document document = LoadXmlDocument(dataSet);
    if (!document)
        return;
    const auto controlData = ControlDataByTag(document);
    const unsigned received = ++m_dataSetsReceived;
    for (const auto& [id, control] : m_controls) {
        if (received != m_dataSetsReceived)
            break;
        if (const auto found = controlData.find(control->GetTag()); found != controlData.end())
            control->Update(found->second);
    }
}

void CApplicationViewBase::UpdateEnabled()
{
    for (const auto& [id, control] : m_controls)
        control->UpdateEnabled();
}

std::wstring CApplicationViewBase::GetControlList() const
{
    const xml::Document list = LoadXmlDocument(L"<ListOfControls/>");
    list.Root().SetAttribute(L"id", ULongToText(GetViewId()));
    for (const auto& [id, control] : m_controls)
        list.Root().Append(list.CreateElement(L"Control")).SetAttribute(L"tag", control->GetTag());
    return list.Xml();
}

void CApplicationViewBase::OnControlStateChanged(int)
{
    ControlState worst = ControlState::Normal;
    for (const auto& [id, control] : m_controls)
        worst = std::max(worst, control->GetState());
    const ViewState state = ViewStateOf(worst);
    if (std::exchange(m_state, state) != state)
        Controller().OnViewStateChanged(GetViewId());
}

std::optional<LRESULT> CApplicationViewBase::OnMessage(const win::Message& message)
{
    if (const auto scrolled = m_scroller.OnMessage(message))
        return scrolled;
    return CViewDialog::OnMessage(message);
}

} // namespace gui
