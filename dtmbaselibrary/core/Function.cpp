#include "dtmbaselibrary/core/Function.h"

#include "dtmbaselibrary/contracts/IDTMNotification.h"
#include "dtmbaselibrary/contracts/IDTMStatus.h"
#include "dtmbaselibrary/core/UIManager.h"
#include "dtmbaselibrary/documents/Translator.h"

bool CFunctionBase::IsEnabled(OperationPhase) const
{
    const bool communicating = m_status && IsCommunicationState(m_status->GetState());
    switch (m_availability) {
    case Availability::WhileCommunicating: return communicating;
    case Availability::WhileNotCommunicating: return !communicating;
    default: return true;
    }
}

std::optional<std::wstring> CFunctionBase::GetLabel() const
{
    return m_label ? CTranslator::Translate(*m_label) : m_label;
}

CFunctionActiveX::CFunctionActiveX(long id, std::wstring progId, CUIManager& uiManager)
    : CFunctionBase(id), m_progId(std::move(progId)), m_uiManager(uiManager)
{}

bool CFunctionActiveX::IsEnabled(OperationPhase phase) const
{
    return CFunctionBase::IsEnabled(phase) && !m_uiManager.IsControlRegistered(m_progId, GetId());
}

void CFunctionActiveX::Execute(const std::wstring& invokeId, IDTMNotification* notification)
{
    const bool accepted = m_uiManager.CreateFunctionCallDocument(GetId());
    if (notification)
        notification->SignalFunctionFinished(invokeId, accepted);
}
