#include "tests/system/TestDeviceFixture.h"

using namespace testbench;
using namespace testbench::test_device;
using namespace testing;

namespace {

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
class PageLockDuringRelease : public TestWithParam<DtmModule> {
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
    for (const auto& [name, frameClosesPages, pageUnlocksBeforeTheReleaseEnds] :
         {Case{"the page unlocks after PrepareToRelease has returned", true, true},
          Case{"the frame refuses to close the page, which unlocks too late", false, false}}) {
        SCOPED_TRACE(name);
        Dtm dtm(frame, GetParam().progId);
        dtm.StartNew();
        frame.SetViewHost({.open = {}, .close = [&](const std::wstring&) { return frameClosesPages; }});
        ASSERT_TRUE(RegisterPage(dtm, VARIANT_TRUE));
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

INSTANTIATE_TEST_SUITE_P(, PageLockDuringRelease, ValuesIn(DtmModules), PrintToStringParamName());

using DataSetLock = TestDeviceFixture;

TEST_F(DataSetLock, AReleaseFromInsideTheLockOfSetParametersTakesNoParametersAndUnlocks)
{
    Start();
    const std::wstring tag = Tag();
    frame.OnCall(Call::LockDataSet, [&](const FrameCall&) { EXPECT_TRUE(dtm.PrepareToRelease()); });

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
