/*
 * Runs the DTMs listed in DtmModules through their life in a test frame: created, started or
 * loaded, saved and released. Several tests let one DTM make a data set, whose bytes then are the
 * yardstick for a second DTM in the same frame. Trouble comes from outside, as data sets cut short
 * or as frame calls made to fail, and the module's log and the frame's record of calls show how
 * the DTM took it. Each frame is declared before its DTMs, so it outlives them.
 */
#include "testbench/frame/Dtm.h"
#include "tests/support/system/LeftoverCheck.h"
#include "tests/support/system/LogFile.h"
#include "tests/system/DtmModules.h"

#include <gmock/gmock.h>

#include <functional>

using namespace testbench;
using namespace testing;

namespace {

// What must hold for every DTM DLL. No test here sets the communication, which would dial the default address.
class EveryDtm : public DtmModuleFixture {
protected:
    // Belongs to the fixture, so it is destroyed after the frames and DTMs that are local to a
    // test body.
    LeftoverCheck leftovers{{GetParam().Dll()}};
    const std::wstring progId = GetParam().progId;
};

TEST_P(EveryDtm, ComesBackFromItsDataSetAsItWasSaved)
{
    for (const FdtVersion version : {FdtVersion::Fdt12, FdtVersion::Fdt121}) {
        Frame frame(version);
        Dtm original(frame, progId);
        original.StartNew();
        std::wstring edited = original.Parameters();
        // size() of the literal counts its terminating null: 10 - 1 = 9 characters, which puts the
        // text right behind the opening quote. It is escaped here because it stands in an XML
        // attribute, and is expected back unescaped below.
        edited.insert(edited.find(L"fdt:tag=\"") + std::size(L"fdt:tag=\"") - 1, L"&lt;\u00C4&amp;'");
        ASSERT_TRUE(original.SetParameters(edited));
        const Bytes saved = original.Save();
        // Read back instead of reusing edited, so that the loaded DTM is compared with the DTM's
        // own form of the document.
        const std::wstring parameters = original.Parameters();
        original.Close();

        Dtm loaded(frame, progId);
        loaded.StartFrom(saved);
        EXPECT_FALSE(loaded.IsDirty());
        EXPECT_EQ(loaded.Parameters(), parameters);
        EXPECT_TRUE(ValueOf(parameters, L"//DtmDevice/@fdt:tag").starts_with(L"<\u00C4&'"));
        EXPECT_EQ(loaded.Save(), saved);
        EXPECT_TRUE(loaded.PrepareToDelete());
        loaded.Close();

        EXPECT_THAT(frame.ErrorMessages(), IsEmpty());
        EXPECT_FALSE(frame.IsContainerHeld());
    }
}

TEST_P(EveryDtm, RefusesADataSetCutShortAnywhereAndThenLoadsAWholeOne)
{
    Frame frame;
    Dtm original(frame, progId);
    original.StartNew();
    const Bytes saved = original.Save();

    Dtm dtm(frame, progId);
    LogFile log(GetParam().LogPath());
    // The properties of 192 channels are tens of kilobytes of like records; a prime step meets each of their fields.
    const size_t step = GetParam().name == TestDeviceModule.name ? 1 : 101;
    // Starts at the remainder so that the last length tried is one byte short of the whole. With
    // 1000 bytes and a step of 101, 999 % 101 = 90, and the lengths run 90, 191 and so on to 999.
    // A step of 1 starts at 0, the empty data set.
    for (size_t length = (saved.size() - 1) % step; length < saved.size(); length += step) {
        ASSERT_EQ(dtm.Load(std::span(saved).first(length)), E_FAIL) << length;
        ASSERT_THAT(log.TakeErrors(), Contains(HasSubstr("CPersistenceManager::ReadFromStream"))) << length;
    }

    dtm.StartFrom(saved);
    EXPECT_EQ(dtm.Save(), saved);
    EXPECT_EQ(dtm.Functions(), original.Functions());
    EXPECT_EQ(dtm.ChannelCount(), original.ChannelCount());
}

TEST_P(EveryDtm, StartsAnewWithoutATraceOfAFailedLoad)
{
    Frame frame;
    Dtm original(frame, progId);
    original.StartNew();
    const Bytes saved = original.Save();

    Dtm dtm(frame, progId);
    ASSERT_EQ(dtm.Load(std::span(saved).first(saved.size() - 1)), E_FAIL);
    dtm.StartNew();

    EXPECT_EQ(dtm.Save(), saved);
    EXPECT_EQ(dtm.Functions(), original.Functions());
    EXPECT_EQ(dtm.ChannelCount(), original.ChannelCount());
}

TEST_P(EveryDtm, SurvivesEachFrameCallOfItsLifeFailing)
{
    // Has no upper bound: it ends with the first life that makes fewer than n calls, in which
    // nothing failed. If a life makes 12 calls, round 13 is the last.
    for (size_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        Frame frame;
        Dtm dtm(frame, progId);
        frame.FailNthCall(n);
        // The results of these two steps go unchecked, as the failing call may hit them. Saving
        // and releasing must work regardless.
        dtm.StartNew();
        dtm.SetParameters(dtm.Parameters());
        EXPECT_THAT(dtm.Save(), Not(IsEmpty()));
        EXPECT_TRUE(dtm.PrepareToRelease());
        dtm.Release();
        EXPECT_TRUE(PumpUntil([&] { return !frame.IsContainerHeld(); }));
        if (frame.Calls().size() < n)
            break;
    }
}

// Before a new DTM is in its environment, or a loaded one is configured, the frame cannot ask for the release:
// letting go of the DTM is all that it can do, whether it made the DTM on its own or inside an object of its own.
TEST_P(EveryDtm, EndsWhenTheFrameLetsGoOfItWhereItCantAskForTheRelease)
{
    Bytes saved;
    {
        Frame frame;
        Dtm original(frame, progId);
        original.StartNew();
        saved = original.Save();
    }
    const Bytes damaged(saved.begin(), saved.end() - 1);
    const std::pair<const char*, std::function<void(Dtm&)>> cases[] = {
        {"just created", [](Dtm&) {}},
        {"after a load that failed", [&](Dtm& dtm) { EXPECT_EQ(dtm.Load(damaged), E_FAIL); }},
        {"after InitNew without Environment", [](Dtm& dtm) { EXPECT_EQ(dtm.InitNewDataSet(), S_OK); }},
        {"loaded, before Config",
         [&](Dtm& dtm) {
             EXPECT_EQ(dtm.Load(saved), S_OK);
             EXPECT_TRUE(dtm.Environment());
         }},
    };
    for (const auto& [name, step] : cases) {
        for (const Made made : {Made::Plain, Made::Aggregated}) {
            SCOPED_TRACE(PrintToString(made) + ", " + name);
            // Declared first and so destroyed last in each round, after the DTM, the frame and the
            // log.
            const LeftoverCheck check({GetParam().Dll(), L"quorVEXSatellite_01.dll"});
            LogFile log(GetParam().LogPath());
            Frame frame;
            Dtm dtm(frame, progId, made);
            step(dtm);
            // Drops what the step itself logged, such as the failed load, so that the errors read
            // below come from the release.
            log.Take();

            dtm.Release();

            EXPECT_THAT(log.TakeErrors(), IsEmpty());
            EXPECT_EQ(frame.Count(Call::OnPreparedToRelease), 0U);
            EXPECT_FALSE(frame.IsContainerHeld());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, EveryDtm, ValuesIn(DtmModules), PrintToStringParamName());

} // namespace
