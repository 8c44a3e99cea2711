/*
 * Holds the state machine to a full table of allowed changes and calls, and checks how the tracker
 * tells observers of a change. SetState checks a change unless it is forced, stores the new state
 * and then has those notified who registered for the state entered. The table test forces a
 * machine into a starting state before it tries anything, and uses a fresh machine for each
 * change.
 */
#include "dtmbaselibrary/core/DTMStateMachine.h"

#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using enum DtmState;
using testing::InSequence;
using testing::StrictMock;

class MockObserver : public IStateObserver {
public:
    MOCK_METHOD(void, OnStateTransition, (DtmState, DtmState, const std::wstring&), (override));
};

// Tries one change on a machine of its own. A refusal has to throw and leave the state as it was:
// a machine that moved although it threw yields true and shows up as a wrong mark. If both states
// are the same, only a throw yields false, and the table expects that.
bool CanChange(DtmState from, DtmState to)
{
    CDTMStateMachine machine;
    machine.SetState(from, Transition::Forced, {});
    try {
        machine.SetState(to, Transition::Checked, {});
        return machine.GetState() == to;
    } catch (const CBaseException&) {
        return machine.GetState() != from;
    }
}

TEST(DTMStateMachine, EachStateAllowsItsChangesAndCallsAndNoOthers)
{
    // A mark for each allowed new state and for each allowed call, by their numbers.
    const std::pair<std::string_view, std::string_view> rows[] = {
        {".x.x........", "xx........................................................"}, // Up
        {"..x.........", "...x.......................................x.............."}, // NewCreated
        {"....x......x", "....x....xx.........x.......................xx............"}, // NewEnabled
        {"....x.......", "...x.......................................x.............."}, // ExistingCreated
        {".....x......", ".....x....x...xx.x..x.....xxxxx.xx..........xx..x........."}, // Running
        {".........xxx", "..x...x.xxxx.xxxxxxxxx..x.xxxxx.xx....x...x.xx..x..xxx.x.."}, // Configured
        {".......x..x.", "..x........xxxxxxxxxx...xxxxxxx.xxxxxxxxxxx.xxxxx..xxxxx.."}, // GoingOffline
        {"......x...x.", "..x........xxxxxxxxxx.xxxxxxxxxxxxxxxxxxxxx.xxxxxxxxxxxxxx"}, // Online
        {".......x..x.", "..x........xxxxxxxxxx.xxxxxxxxxxxxxxxxxxxxx.xxxxxxxxxxxxxx"}, // GoingOnline
        {"...........x", ".........x................................................"}, // Destroyed
        {".....x..x...", "..x....x..xxxxxxxxxxx.xxxxxxxxxxxxxxxxxxxxx.xxxxxxxxxxxxxx"}, // CommunicationSet
        {".x.x........", "xx........................................................"}, // Zombie
    };
    // Position is the number: the sixth row is Configured, number 5, and the marks at 9, 10 and 11
    // of its first text allow Destroyed, CommunicationSet and Zombie. An enumerator inserted in
    // the middle shifts both rows and marks.
    for (const auto& row : rows) {
        const auto state = static_cast<DtmState>(&row - rows);
        SCOPED_TRACE(testing::PrintToString(StateToString(state)));
        CDTMStateMachine machine;
        machine.SetState(state, Transition::Forced, {});
        // The length so far is the number of the next state to try, so each wrong answer shows as
        // one differing character at its number.
        std::string changes;
        while (changes.size() < row.first.size())
            changes += CanChange(state, static_cast<DtmState>(changes.size())) ? 'x' : '.';
        std::string calls;
        while (calls.size() < row.second.size())
            calls += machine.IsCallAllowed(static_cast<DtmCall>(calls.size())) ? 'x' : '.';
        EXPECT_EQ(changes, row.first);
        EXPECT_EQ(calls, row.second);
    }
}

TEST(DTMStateMachine, NumbersOutsideTheTablesAreRefusedAndNamedAsUnknown)
{
    CDTMStateMachine machine;
    // A number outside the table must not reach the lookup: the answer is no, and its name is a
    // placeholder instead of an exception.
    EXPECT_FALSE(machine.IsCallAllowed(DtmCall{58}));
    EXPECT_EQ(ConditionToString(DtmCall{58}), L"? Unknown Condition ?");
    EXPECT_THAT([&] { machine.SetState(DtmState{33}, Transition::Checked, {}); },
                ThrowsCode(ErrorCode::InvalidStateTransition, L"Up -> ?Unknown State?"));
}

TEST(StateTracker, ObserversHearOfTheirStateInOrderEvenWhenOneThrows)
{
    const LogCapture log;
    CDTMStateMachine machine;
    StrictMock<MockObserver> failing;
    StrictMock<MockObserver> later;
    StrictMock<MockObserver> gone;
    CStateTracker& tracker = machine.GetStateTracker();
    tracker.RegisterObserver(NewEnabled, failing);
    // Registered and removed at once; a strict mock fails on a call that nobody expects.
    tracker.Unregister(tracker.RegisterObserver(NewEnabled, gone));
    tracker.RegisterObserver(NewEnabled, later);
    const InSequence sequence;
    EXPECT_CALL(failing, OnStateTransition).WillOnce(testing::Throw(std::runtime_error("observer failed")));
    EXPECT_CALL(later, OnStateTransition(NewCreated, NewEnabled, std::wstring(L"why")));

    // No observer is registered for NewCreated, so this step must stay silent.
    machine.SetState(NewCreated, Transition::Checked, {});
    machine.SetState(NewEnabled, Transition::Checked, L"why");
    // Forced into the state it is already in: the expectations allow one call each, so nothing may
    // be reported again.
    machine.SetState(NewEnabled, Transition::Forced, {});

    EXPECT_EQ(log.Count(LogLevel::Error, L"observer failed"), 1U);
}

TEST(StateTracker, AChangeFromInsideAnObserverReportsTheStateThatItLeft)
{
    CDTMStateMachine machine;
    StrictMock<MockObserver> observer;
    machine.GetStateTracker().RegisterObserver(NewCreated, observer);
    machine.GetStateTracker().RegisterObserver(NewEnabled, observer);
    EXPECT_CALL(observer, OnStateTransition(Up, NewCreated, testing::_)).WillOnce([&] {
        // This checked change passes only if NewCreated was stored before the observers were told;
        // from Up, the table allows just NewCreated and ExistingCreated.
        machine.SetState(NewEnabled, Transition::Checked, {});
    });
    EXPECT_CALL(observer, OnStateTransition(NewCreated, NewEnabled, testing::_));

    machine.SetState(NewCreated, Transition::Checked, {});
}

} // namespace
