#include "tests/support/contracts/FakeDTMStatus.h"

#include "dtmbaselibrary/foundation/BaseException.h"

void FakeDTMStatus::SetState(DtmState newState, Transition, const std::wstring& argument)
{
    const std::scoped_lock lock(m_mutex);
    if (state.exchange(newState) != newState)
        m_stateChanges.push_back({newState, argument});
}

std::vector<FakeDTMStatus::StateChange> FakeDTMStatus::StateChanges() const
{
    const std::scoped_lock lock(m_mutex);
    return m_stateChanges;
}

void FakeDTMStatus::Verify(bool allowed)
{
    if (!allowed)
        throw CBaseException("FakeDTMStatus::VerifyCondition", ErrorCode::RejectedByStateMachine);
}
