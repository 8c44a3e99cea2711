/*
 * Takes DTMs through scripted lives, cuts the lives short or makes one frame or stream call fail,
 * and checks that nothing leaks, stalls or gets lost. A Life holds one DTM with its parent, page
 * host and two children, and offers its start-up as a list of steps. Live runs the first few of
 * them, closes the DTM and waits for the accepted requests to end. The leak test compares resource
 * levels around many lives, the frame test runs whole lists, and the stream test works on bare Dtm
 * objects.
 */
#include "testbench/child/ChildDtm.h"
#include "testbench/parent/ScriptedParent.h"
#include "testbench/plant/Plant.h"
#include "testbench/resources/ResourceCounts.h"
#include "testbench/stream/FaultyStream.h"
#include "testbench/view_host/PageHost.h"
#include "tests/support/soak/Soak.h"
#include "tests/support/system/LeftoverCheck.h"

#include <ocidl.h>

namespace testbench {
namespace {

constexpr const wchar_t* Products[] = {prog_id::Ketlar, prog_id::Ostrin, prog_id::Brunmak, prog_id::Halvex};
// Each linked PROFIBUS head is one more of the few apartments that Wine allows a process; see ApartmentThread.
constexpr size_t MaximumLinkedProfibusHeads = 40;
// Wine keeps the endpoint of such an apartment for ever, and its pools of threads and blocks vary a little.
constexpr size_t HandlesPerApartment = 2;
constexpr size_t SpareHandles = 12;
constexpr size_t SpareHeapBytes = 128 * 1024;

// One DTM from its creation on. Destroying it releases the DTM wherever it stands.
//
// Its last steps leave a job running and another queued behind it as the DTM is closed: below the scripted parent,
// the command's write waits for an answer that the parent holds.
class Life {
public:
    Life(Frame& frame, const Controller& controller, const wchar_t* progId)
        : m_dtm(frame, progId), m_host(frame), m_child(frame, ChildOf(progId)), m_sibling(frame, ChildOf(progId))
    {
        m_parent->Head().Plug(0, 0);
        // Steps build on the ones before them, so callers run them from the first and may stop
        // anywhere. The lambdas hold this and a reference to the controller, so a Life must stay
        // where it was built and the controller must outlive it.
        steps = {
            [this] { m_dtm.StartNew(); },
            [&, progId] { progId == prog_id::Halvex ? LinkBelow(m_dtm, m_parent.Get(), 0) : Link(m_dtm, controller); },
            [this] { m_child.SetCommunication(com::Query<IFdtCommunication>(m_dtm.Channel(1).Get()).Get()); },
            [this] { m_request = Track(m_child, m_child.BeginConnect()); },
            [this] { m_child.Await(Untrack(m_child, m_request)); },
            [this] { m_host.Open(m_dtm.As<IDtm>().Get(), FunctionCallDocument(ParameterViewFunction)); },
            [=, this] {
                m_parent->Script({ScriptedParent::Manner::Silent});
                // Brunmak's child speaks PROFIBUS, so it sends a write where the HART children
                // send a command.
                Track(m_child, progId == prog_id::Brunmak ? m_child.BeginWrite(1, 1, {1}) : m_child.BeginCommand(1));
            },
            [this] {
                m_sibling.SetCommunication(com::Query<IFdtCommunication>(m_dtm.Channel(1).Get()).Get());
                Track(m_sibling, m_sibling.BeginConnect());
            },
        };
    }

    Dtm& Object() { return m_dtm; }
    bool ClosesWithItsPage()
    {
        return m_dtm.Close(), PumpUntil([this] { return m_host.OpenCount() == 0; });
    }

    // Each accepted request ends once, in its answer or with its connection, however the DTM ended.
    void ExpectEachRequestEnded()
    {
        // An empty list passes at once, as in a life that stopped before its connect step. The
        // held answer is released only after this wait, so it cannot be what ends a request here.
        EXPECT_TRUE(PumpUntil([this] { return std::ranges::all_of(m_underWay, &UnderWay::HasEnded); }))
            << std::ranges::count_if(m_underWay, std::not_fn(&UnderWay::HasEnded)) << " of " << m_underWay.size()
            << " requests never ended";
        if (m_parent->IsHolding())
            m_parent->AnswerHeld(); // reaches a sink whose DTM is gone
        EXPECT_THAT(m_child.StrayAnswers(), testing::IsEmpty());
        EXPECT_THAT(m_sibling.StrayAnswers(), testing::IsEmpty());
    }

    std::vector<std::function<void()>> steps;

private:
    struct UnderWay {
        ChildDtm* child;
        Request request;

        bool HasEnded() const
        {
            // A lost connection ends a request without an answer; it shows as the child's own
            // reference among its aborts.
            return child->IsAnswered(request) || std::ranges::count(child->Aborts(), child->Reference()) > 0;
        }
    };

    static ChildOptions ChildOf(const wchar_t* progId)
    {
        return {.protocol = progId == prog_id::Brunmak ? Protocol::Profibus : Protocol::Hart};
    }

    Request Track(ChildDtm& child, const Request& request)
    {
        if (request.accepted)
            m_underWay.push_back({&child, request});
        return request;
    }

    Request Untrack(const ChildDtm& child, const Request& request)
    {
        std::erase_if(m_underWay, [&](const UnderWay& each) {
            return each.child == &child && each.request.invokeId == request.invokeId;
        });
        return request;
    }

    // Members are destroyed in reverse order: the children and the page host go before the DTM,
    // and the parent goes last.
    com::Ptr<ScriptedParent> m_parent = com::Make<ScriptedParent>();
    Dtm m_dtm;
    PageHost m_host;
    ChildDtm m_child, m_sibling;
    Request m_request;
    std::vector<UnderWay> m_underWay;
};

class Lives : public testing::Test {
protected:
    Lives()
    {
        controller.StopRecording();
        controller.AddRedundantHeads(HeadA, HeadB).Plug(0, 0);
        controller.AddProfibusSlave(0, 0);
        frame.SetRecording(false);
    }

    void Live(const wchar_t* progId, size_t stepCount)
    {
        StartRound();
        Life life(frame, controller, progId);
        // Counts a life only if it reaches the second step, which links the Halvex below its
        // parent. The 40th such life still links; the 41st is cut to one step, so its DTM is
        // started and closed unlinked.
        if (progId == prog_id::Halvex && stepCount > 1 && ++linkedProfibusHeads > MaximumLinkedProfibusHeads)
            stepCount = 1;
        // The list has eight steps, so SIZE_MAX or 11 runs all eight, and 0 closes a DTM that was
        // never started.
        for (size_t step = 0; step < std::min(stepCount, life.steps.size()); ++step)
            life.steps[step]();
        PumpFor(Timeout(dice.Below(3)));
        ASSERT_TRUE(life.ClosesWithItsPage());
        life.ExpectEachRequestEnded();
    }

    // The initialisers take the counts, so creating a Levels is the measurement.
    struct Levels {
        size_t handles = CountKernelHandles();
        size_t gdiObjects = CountGdiObjects();
        size_t heapBytes = CountHeapBytes();
    };

    static Levels SettledLevels()
    {
        PumpFor(std::chrono::seconds(1));
        return {};
    }

    // Static because GoogleTest makes a new fixture for each test, while the limit holds for the
    // process.
    static inline size_t linkedProfibusHeads = 0;
    LeftoverCheck leftovers{{L"Ketlar.dll", L"Ostrin.dll", L"Brunmak.dll", L"Halvex.dll", L"KetlarGUI.dll",
                             L"OstrinGUI.dll", L"BrunmakGUI.dll", L"HalvexGUI.dll"},
                            std::chrono::seconds(20)};
    Dice dice;
    Controller controller;
    Frame frame;
};

TEST_F(Lives, ReleasedAtAnyMomentTheyLeaveNothingBehind)
{
    for (const wchar_t* progId : Products) // fills the system's caches
        Live(progId, SIZE_MAX);
    const Levels before = SettledLevels();

    const size_t lives = Rounds(16, 1'000);
    for (size_t life = 0; life < lives && !HasFailure(); ++life)
        Live(dice.Pick(Products), dice.Below(12));

    const Levels after = SettledLevels();
    std::cout << lives << " lives: handles " << before.handles << " -> " << after.handles << ", GDI objects "
              << before.gdiObjects << " -> " << after.gdiObjects << ", heap bytes " << before.heapBytes << " -> "
              << after.heapBytes << '\n';
    // With a count of 5 the limit is 12 + 5 * 2 = 22 handles above the start. The count also rises
    // for lives that were cut short, hence the cap: 46 gives 12 + 40 * 2 = 92.
    EXPECT_LE(after.handles, before.handles + SpareHandles +
                                 std::min(linkedProfibusHeads, MaximumLinkedProfibusHeads) * HandlesPerApartment);
    EXPECT_LE(after.gdiObjects, before.gdiObjects);
    EXPECT_LE(after.heapBytes, before.heapBytes + SpareHeapBytes);
}

TEST_F(Lives, WhicheverFrameCallFailsTheDtmCanStillBeSavedAndReleased)
{
    for (size_t product = 0; product < Rounds(1, 3); ++product) {
        // Each round fails a later frame call. If the steps make five, rounds 1 to 5 fail one
        // each, and round 6 sees no failure and ends the loop.
        for (size_t call = 1; !HasFailure(); ++call) {
            SCOPED_TRACE(call);
            StartRound();
            Life life(frame, controller, Products[product]);
            frame.FailNthCall(call);
            // An exception skips the remaining steps, so the DTM is saved and closed from wherever
            // the failure left it.
            com::Guard([&] { std::ranges::for_each(life.steps, &std::function<void()>::operator()); });
            const bool failed = frame.HasNthCallFailed();
            frame.Behave();
            EXPECT_FALSE(life.Object().Save().empty());
            EXPECT_TRUE(life.ClosesWithItsPage());
            if (!failed)
                break;
        }
    }
}

TEST_F(Lives, WhicheverStreamCallFailsIsReportedAndLosesNothing)
{
    for (const wchar_t* progId : {prog_id::Brunmak, prog_id::Halvex}) {
        Dtm dtm(frame, progId);
        dtm.StartNew();
        const Bytes whole = dtm.Save(false);
        // failures starts at 1 only to enter the loop, which ends once the call number lies beyond
        // what either stream receives.
        for (size_t call = 0, failures = 1; failures > 0 && !HasFailure();
             call += Rounds(progId == prog_id::Brunmak ? 7 : 173, 1)) {
            SCOPED_TRACE(call);
            StartRound();
            // The strides given to Rounds are odd, so that rounds alternate between the faults:
            // with 7, calls 0 and 14 return an error and call 7 comes one byte short.
            const auto fault = call % 2 == 0 ? FaultyStream::Fault::Error : FaultyStream::Fault::OneByteShort;
            const auto target = com::Make<FaultyStream>(), source = com::Make<FaultyStream>(whole);
            target->FailCall(call, fault);
            source->FailCall(call, fault);

            Dtm loaded(frame, progId);
            const HRESULT saved = dtm.As<IPersistStreamInit>()->Save(target.Get(), FALSE);
            const HRESULT read = loaded.As<IPersistStreamInit>()->Load(source.Get());
            EXPECT_EQ(saved, target->HasFailed() ? E_FAIL : S_OK);
            EXPECT_EQ(read, source->HasFailed() ? E_FAIL : S_OK);
            if (FAILED(read))
                loaded.StartFrom(whole);
            EXPECT_EQ(dtm.Save(false), whole);
            failures = target->HasFailed() + source->HasFailed();
        }
    }
}

} // namespace
} // namespace testbench
