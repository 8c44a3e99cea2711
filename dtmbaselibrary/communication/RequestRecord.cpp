/*
 * Records how a request ended and decides whether a record answers a waiting one.
 */
#include "dtmbaselibrary/communication/RequestRecord.h"

void CRequestRecord::SetResponse(const std::wstring& text)
{
    response = text;
    answered = true;
    aborted = false;
}

void CRequestRecord::MarkAborted()
{
    SetResponse({});
    // Must follow SetResponse, which resets the flag. An aborted record therefore counts as
    // answered too.
    aborted = true;
}

bool CRequestRecord::Matches(const CRequestRecord& waiting) const
{
    // A waiting Connect also takes a Connect record with another invoke id. A waiting Any with an
    // id takes that id alone, and without one it takes the first record offered.
    const bool isItsAnswer = waiting.invokeId.empty() ? waiting.kind == Kind::Any : waiting.invokeId == invokeId;
    return isItsAnswer || (waiting.kind != Kind::Any && waiting.kind == kind);
}
