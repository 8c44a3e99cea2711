/*
 * Checks that a DTM gives back what its frame has handed it, the data set lock or a borrowed child
 * DTM, when a release starts while a page holds the lock or from inside the very call that hands
 * the thing over. A simulated frame plays the other side: a test sets how it answers, starts the
 * release with PrepareToRelease and looks at the calls counted. Hooks on the frame refer to local
 * variables, so they are taken off before those variables end.
 */
#include "testbench/child/ChildDtm.h"
#include "tests/system/TestDeviceFixture.h"

using namespace testbench;
using namespace testbench::test_device;
using namespace testing;

namespace {

// The page has a name and an id but a null control, which is enough for a test of the lock alone.
// The cast gives the null its interface type, which a bare nullptr doesn't have.
bool RegisterPage(const Dtm& dtm, VARIANT_BOOL lock)
{
    return Ask(dtm.As<IUnknown>().Get(), &IDTMBaseServices::RegisterActiveXControl, L"Page", L"page-1",
               static_cast<IDtmActiveXControl*>(nullptr), lock);
}

bool UnlockPage(const Dtm& dtm)
{
    return Ask(dtm.As<IUnknown>().Get(), &IDTMBaseServices::UnlockDataSet);
}

// What a page does with the lock while its DTM is released. No test here sets the communication.
class PageLockDuringRelease : public DtmModuleFixture {
protected:
    LeftoverCheck leftovers{{GetParam().Dll()}};
    Frame frame{FdtVersion::Fdt121};
};

TEST_P(PageLockDuringRelease, TheLockGoesBackToTheFrameOnceWhenThePageOrTheReleaseEndsIt)
{
    struct Case {
        const char* name;
        bool frameClosesPages;
        bool pageUnlocksBeforeTheReleaseEnds;
    };
    // In the first case the page's own unlock is the one that the frame counts. In the second the
    // page keeps the lock, the end of the release has to give it back, and the page's late unlock
    // must not add another. Both end with a count of 1.
    for (const auto& [name, frameClosesPages, pageUnlocksBeforeTheReleaseEnds] :
         {Case{"the page unlocks after PrepareToRelease has returned", true, true},
          Case{"the frame refuses to close the page, which unlocks too late", false, false}}) {
        SCOPED_TRACE(name);
        Dtm dtm(frame, GetParam().progId);
        dtm.StartNew();
        frame.SetViewHost({.open = {}, .close = [&](const std::wstring&) { return frameClosesPages; }});
        ASSERT_TRUE(RegisterPage(dtm, VARIANT_TRUE));
        // Registering with VARIANT_TRUE has already locked the data set. The counts start anew
        // here, so a lock counted below would be a second one.
        frame.ClearCalls();

        EXPECT_TRUE(dtm.PrepareToRelease());
        if (pageUnlocksBeforeTheReleaseEnds) {
            EXPECT_TRUE(UnlockPage(dtm));
        }
        EXPECT_TRUE(dtm.WaitUntilPreparedToRelease());
        PumpPending();
        if (!pageUnlocksBeforeTheReleaseEnds)
            UnlockPage(dtm);

        EXPECT_EQ(frame.Count(Call::UnlockDataSet), 1U);
        EXPECT_EQ(frame.Count(Call::LockDataSet), 0U);
        frame.SetViewHost({});
    }
}

TEST_P(PageLockDuringRelease, AnEditAfterTheReleaseBeganIsRefusedAndLeavesTheDataSetAsItWas)
{
    constexpr HRESULT RejectedByStateMachine = 0x8004020D;
    // Calls the interface directly to see the HRESULT. The answer starts as VARIANT_TRUE, so
    // VARIANT_FALSE can only come from the DTM.
    const auto setItem = [](const Dtm& dtm, const wchar_t* name, const com::Variant& value) {
        VARIANT_BOOL answer = VARIANT_TRUE;
        const HRESULT result = dtm.As<IDTMBaseServices>()->SetItem(com::Bstr(name), value, &answer);
        EXPECT_EQ(answer, VARIANT_FALSE) << name;
        return result;
    };
    Dtm dtm(frame, GetParam().progId);
    dtm.StartNew();
    dtm.Item(L"LayoutDescription");
    frame.SetViewHost({.open = {}, .close = [](const std::wstring&) { return false; }});
    ASSERT_TRUE(RegisterPage(dtm, VARIANT_TRUE));

    EXPECT_TRUE(dtm.PrepareToRelease());
    const std::wstring status = dtm.Status();
    EXPECT_EQ(setItem(dtm, L"deviceTag", com::TextVariant(L"edited")), RejectedByStateMachine);
    EXPECT_EQ(setItem(dtm, L"ApplyChanges", com::Variant()), RejectedByStateMachine);

    EXPECT_EQ(dtm.Status(), status);
    EXPECT_TRUE(UnlockPage(dtm));
    EXPECT_TRUE(dtm.WaitUntilPreparedToRelease());
    frame.SetViewHost({});
}

INSTANTIATE_TEST_SUITE_P(, PageLockDuringRelease, ValuesIn(DtmModules), PrintToStringParamName());

// What a channel takes from the frame while the frame releases its DTM from inside the call that takes it. A frame
// that waits there for the release to end lets the DTM terminate inside that call.
class TakenDuringRelease : public DtmModuleFixture {
protected:
    // Runs the scenario four times: for two FDT versions, each with a frame that doesn't wait for
    // the release and one that does. The scenario gets the release as a function, to call from a
    // hook on the frame.
    template <class Scenario>
    void ForEachFrame(const Scenario& scenario)
    {
        for (const FdtVersion version : {FdtVersion::Fdt12, FdtVersion::Fdt121}) {
            for (const bool frameWaits : {false, true}) {
                SCOPED_TRACE(testing::Message() << "FDT " << (version == FdtVersion::Fdt121 ? "1.2.1" : "1.2")
                                                << (frameWaits ? ", the frame waits for the release" : ""));
                Frame frame(version);
                {
                    // The block ends the DTM before the log is read, so a complaint written while
                    // it closes is found too.
                    Dtm dtm(frame, GetParam().progId);
                    dtm.StartNew();
                    const auto release = [&] {
                        EXPECT_TRUE(dtm.PrepareToRelease());
                        if (frameWaits) {
                            EXPECT_TRUE(dtm.WaitUntilPreparedToRelease());
                        }
                    };
                    scenario(frame, dtm, release);
                    frame.Behave();
                }
                EXPECT_THAT(log.TakeErrors(), Not(Contains(HasSubstr("Missing UnlockDataSet!"))));
            }
        }
    }

    LeftoverCheck leftovers{{GetParam().Dll()}};
    LogFile log{GetParam().LogPath()};
};

TEST_P(TakenDuringRelease, ALockThatAChannelAsksForGoesBackOnceIfTheFrameGrantsIt)
{
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "granted" : "refused");
        ForEachFrame([&](Frame& frame, Dtm& dtm, const std::function<void()>& release) {
            const com::Ptr<IFdtChannel> channel = dtm.Channel(1);
            // The channel gets its own parameters back below, so that the refusal comes from the
            // release or the lock, not from the document.
            const std::wstring parameters = AskText(channel.Get(), &IFdtChannel::GetChannelParameters, L"FDT", L"");
            frame.ClearCalls();
            if (!granted)
                frame.Refuse(Call::LockDataSet);
            frame.OnCall(Call::LockDataSet, [&](const FrameCall&) { release(); });

            EXPECT_FALSE(Ask(channel.Get(), &IFdtChannel::SetChannelParameters, L"FDT", L"", parameters));
            // The hook refers to the release function, which is only sure to exist while the
            // scenario runs, so it goes before the scenario returns.
            frame.Behave();
            dtm.Close();

            EXPECT_EQ(frame.Count(Call::LockDataSet), 1U);
            EXPECT_EQ(frame.Count(Call::UnlockDataSet), granted ? 1U : 0U);
        });
    }
}

TEST_P(TakenDuringRelease, AChildThatTheFrameLendsAChannelGoesBackOnce)
{
    ForEachFrame([&](Frame& frame, Dtm& dtm, const std::function<void()>& release) {
        const ChildDtm child(frame);
        const com::Ptr<IFdtChannel> channel = dtm.Channel(1);
        frame.OnCall(Call::GetDTMForSystemTag, [&](const FrameCall&) { release(); });

        // The answer is left open. What counts is that the child is asked for once and that
        // nothing is still lent after the DTM has closed.
        Ask(channel.Get(), &IFdtChannelSubTopology::ValidateAddChild, child.SystemTag());
        frame.Behave();
        dtm.Close();

        EXPECT_EQ(frame.Count(Call::GetDTMForSystemTag), 1U);
        EXPECT_EQ(frame.Project().LentCount(), 0U);
    });
}

INSTANTIATE_TEST_SUITE_P(, TakenDuringRelease, ValuesIn(DtmModules), PrintToStringParamName());

using DataSetLock = TestDeviceFixture;

TEST_F(DataSetLock, AReleaseFromInsideTheLockOfSetParametersTakesNoParametersAndUnlocks)
{
    Start();
    const std::wstring tag = Tag();
    frame.OnCall(Call::LockDataSet, [&](const FrameCall&) { EXPECT_TRUE(dtm.PrepareToRelease()); });

    // The release begins while SetParameters waits for its lock. The call must then store nothing,
    // ask for no saving and still give back the lock it was granted.
    EXPECT_FALSE(dtm.SetParameters(ParametersWithTag(L"new")));

    EXPECT_EQ(Tag(), tag);
    EXPECT_FALSE(dtm.IsDirty());
    EXPECT_EQ(frame.Count(Call::SaveRequest), 0U);
    EXPECT_EQ(frame.Count(Call::LockDataSet), 1U);
    EXPECT_EQ(frame.Count(Call::UnlockDataSet), 1U);
    EXPECT_TRUE(dtm.WaitUntilPreparedToRelease());
    frame.Behave();
}

TEST_F(DataSetLock, APageThatComesDuringTheReleaseIsTurnedAwayAndTakesNoLock)
{
    Start();
    EXPECT_TRUE(dtm.PrepareToRelease());

    EXPECT_FALSE(RegisterPage(dtm, VARIANT_FALSE));
    EXPECT_FALSE(RegisterPage(dtm, VARIANT_TRUE));

    EXPECT_TRUE(dtm.WaitUntilPreparedToRelease());
    EXPECT_EQ(frame.Count(Call::OnFunctionChanged), 0U);
    EXPECT_EQ(frame.Count(Call::LockDataSet), 0U);
}

} // namespace
