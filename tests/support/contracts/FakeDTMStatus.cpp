/*
 * Turns a refused call into a CBaseException with ErrorCode::RejectedByStateMachine.
 */
#include "tests/support/contracts/FakeDTMStatus.h"

#include "dtmbaselibrary/foundation/BaseException.h"

void FakeDTMStatus::Verify(bool allowed)
{
    if (!allowed)
        throw CBaseException("FakeDTMStatus::VerifyCondition", ErrorCode::RejectedByStateMachine);
}
