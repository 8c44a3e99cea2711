#pragma once

#include "testbench/child/ChildDtm.h"
#include "testbench/frame/Dtm.h"
#include "testbench/frame/Frame.h"
#include "testbench/frame/MessageLoop.h"
#include "tests/support/devices/AnswerMatchers.h"

#include <gmock/gmock.h>

#include <chrono>
#include <optional>

namespace testbench {

// The last child aborts. While the frame hears that the DTM went offline, a newcomer connects; while it hears that the
// DTM goes online again, the frame prepares to release the communication, which ends the newcomer's connection, and
// gives the release time to go on to its end, were nothing to keep it from doing so. The frame releases the
// communication as soon as it hears that it may. Returns whether that was accepted, or nothing when the frame never
// began the release.
inline std::optional<bool> ReleaseWhileGoingOnlineAgain(Frame& frame, Dtm& dtm, ChildDtm& leaving, ChildDtm& newcomer)
{
    bool connected = false;
    bool releasing = false;
    std::optional<bool> released;
    frame.OnCall(Call::OnStateTransition, [&](const FrameCall& call) {
        const std::wstring state = NewStateOf(call);
        if (!connected && state == L"communicationSet") {
            connected = true;
            EXPECT_THAT(newcomer.Connect(), IsResponse());
        } else if (connected && !releasing && state == L"goingOnline") {
            releasing = true;
            EXPECT_TRUE(dtm.PrepareToReleaseCommunication());
            EXPECT_TRUE(newcomer.WaitForAbort());
            (void)PumpUntil([&] { return released.has_value(); }, std::chrono::seconds(2));
        }
    });
    frame.OnCall(Call::OnPreparedToReleaseCommunication,
                 [&](const FrameCall&) { released = dtm.ReleaseCommunication(); });
    leaving.Abort();
    EXPECT_TRUE(PumpUntil([&] { return released.has_value(); }));
    frame.Behave();
    return releasing ? released : std::nullopt;
}

} // namespace testbench
