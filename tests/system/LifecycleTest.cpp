/*
 * Leads DTMs through their states, from InitNewDataSet, Environment, InitNew and Config through
 * communication to release, and checks steps that come in the wrong order, are refused, fail or
 * arrive from within another call. The simulated frame counts the calls it gets, and CanUnload
 * tells whether anything still keeps the DLL in use. A release ends through messages, so a test
 * has to pump or wait before it can expect the frame to be told. Many tests let go of the
 * fixture's DTM themselves, because it would hold the DLL too.
 */
#include "platform/threading/Handle.h"
#include "tests/system/TestDeviceFixture.h"

using namespace testbench;
using namespace testbench::test_device;
using namespace testing;

namespace {

using Lifecycle = TestDeviceFixture;

TEST_F(Lifecycle, PassesThroughItsStatesInEitherKindOfFrame)
{
    for (const FdtVersion version : {FdtVersion::Fdt12, FdtVersion::Fdt121}) {
        Frame host(version);
        Dtm device(host, ProgId);
        EXPECT_EQ(device.InitNewDataSet(), S_OK);
        EXPECT_TRUE(device.Environment());
        EXPECT_TRUE(device.InitNew());
        EXPECT_EQ(device.State(), L"Running");
        EXPECT_TRUE(device.Config());
        // The DTM's own channel stands in for the parent's communication, so no second DTM is
        // needed.
        EXPECT_TRUE(device.SetCommunication(device.Communication(ChannelKeys[0]).Get()));
        EXPECT_EQ(device.State(), L"CommunicationSet");
        // Brings the DTM back to Configured, from which it can be deleted.
        device.StopCommunication();
        EXPECT_EQ(device.State(), L"Configured");
        EXPECT_TRUE(device.PrepareToDelete());
        EXPECT_EQ(device.State(), L"Destroyed");
        EXPECT_TRUE(device.PrepareToRelease());
        EXPECT_EQ(device.State(), L"Zombie");
        EXPECT_EQ(host.Count(Call::OnPreparedToRelease), 0U) << "Not before the call has returned";
        EXPECT_TRUE(device.WaitUntilPreparedToRelease());

        EXPECT_EQ(host.Count(Call::SaveRequest), 0U) << "A deleted DTM has nothing to save";
        EXPECT_THAT(log.TakeErrors(), IsEmpty());
    }
}

TEST_F(Lifecycle, ACallInTheWrongStateIsTracedLoggedAndRefused)
{
    Start();

    // Start has already configured the DTM. The other user level makes it visible whether the
    // refused call left anything behind, which the status below denies.
    EXPECT_FALSE(dtm.Config(UserLevel::Observer));

    // Two records: the trace of the call at level 5, then the refusal at level 1 with the method
    // and the state in which it came.
    EXPECT_THAT(log.Take(), ElementsAre(StartsWith("Level: 5, Test device\nCDTMBase::_Config (dtmbaselibrary/core/"),
                                        AllOf(StartsWith("Level: 1, Test device\n"),
                                              EndsWith("Operation rejected by the state machine\n"
                                                       "IDtm::Config [State:Configured]"))));
    EXPECT_EQ(ValueOf(dtm.Status(), L"//@userLevel"), L"planningEngineer");
    // The data set, too, can be neither made anew nor loaded once the DTM is configured.
    EXPECT_EQ(dtm.InitNewDataSet(), E_FAIL);
    EXPECT_EQ(dtm.Load(dtm.Save()), E_FAIL);
}

TEST_F(Lifecycle, TheVersionDocumentChoosesTheFdtVersion)
{
    struct Case {
        std::wstring document;
        // The optional keeps a refusal apart from an accepted version whose release is then
        // compared.
        std::optional<std::wstring> release; // in the information document; none when the DTM refuses
        size_t errors;
    };
    // Text that cannot be used as a version is logged, but the DTM still starts. A readable
    // version is refused when its release is 2 or its major is 2. The row with 257 guards against
    // a number cut to a byte: 257 = 256 + 1 would become 1 and pass for a valid major without a
    // record.
    const Case cases[] = {
        {L"", L"1", 0},
        {L"<V major='1' minor='2' release='1' build='7'/>", L"1", 0},
        {L"<V major='1' minor='2' release='0' build='0'/>", L"", 0},
        {L"<V major='1' minor='2' release='0'/>", L"", 1},
        {L"<V major='1' minor='2'/>", L"1", 1},
        {L"<V major='257' minor='3' release='0' build='0'/>", L"1", 1},
        {L"not XML", L"1", 1},
        {L"<V major='1' minor='2' release='2' build='0'/>", std::nullopt, 1},
        {L"<V major='2' minor='2' release='1' build='0'/>", std::nullopt, 1},
    };
    for (const auto& [document, release, errors] : cases) {
        SCOPED_TRACE(PrintToString(document));
        // A new DTM for each row, as the version is chosen while the environment is set, early in
        // a DTM's life.
        Dtm device(frame, ProgId);
        device.InitNewDataSet();
        // Drops what the preparation has logged, so that the count below belongs to Environment2
        // alone.
        log.Take();

        const bool accepted =
            Ask(device.As<IDtm2>().Get(), &IDtm2::Environment2, device.SystemTag(), frame.Container(), document);

        EXPECT_EQ(accepted, release.has_value());
        EXPECT_THAT(log.TakeErrors(), SizeIs(errors));
        if (accepted) {
            EXPECT_EQ(ValueOf(device.Information(), L"//FDTVersion/@release"), release);
        }
    }
}

TEST_F(Lifecycle, AForeignDeviceTypeIsReportedAndAnotherMayFollow)
{
    dtm.InitNewDataSet();
    dtm.Environment();
    dtm.SetItem(RefuseItem, L"AcceptDeviceType");

    EXPECT_FALSE(dtm.InitNew());
    EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"Device type not supported"));
    EXPECT_THAT(log.TakeErrors(), OneRecordWith("Device type was not accepted!\n<?xml"));

    // The refused InitNew has left the state as it was, so it can simply be repeated once the
    // device accepts the type.
    dtm.SetItem(RefuseItem, L"");
    EXPECT_TRUE(dtm.InitNew());
}

TEST_F(Lifecycle, AStepThatTheDeviceRefusesOrFailsChangesNothing)
{
    struct Step {
        std::wstring callback;
        // Whether the step needs a DTM that communicates; such steps come last in the table.
        bool communicating;
        std::function<bool()> call;
    };
    Start();
    const com::Ptr<IFdtCommunication> parent = dtm.Communication(ChannelKeys[0]);
    const Step steps[] = {
        {L"SetCommunication", false, [&] { return dtm.SetCommunication(parent.Get()); }},
        {L"PrepareToDelete", false, [&] { return dtm.PrepareToDelete(); }},
        {L"PrepareToRelease", false, [&] { return dtm.PrepareToRelease(); }},
        {L"BeginRelease", true, [&] { return dtm.PrepareToReleaseCommunication(); }},
        {L"ReleaseCommunication", true, [&] { return dtm.ReleaseCommunication(); }},
    };
    for (const auto& [callback, communicating, call] : steps) {
        // Needed once only: the refused steps leave the state alone, so the next row finds the DTM
        // communicating already.
        if (communicating && dtm.State() == L"Configured")
            dtm.SetCommunication(parent.Get());
        const std::wstring state = dtm.State();
        // A refused SetCommunication must not keep the parent, and a refused release must not let
        // go of it; either would show in this count.
        const ULONG parentReferences = ReferenceCount(*parent.Get());
        for (const std::wstring item : {RefuseItem, ThrowItem}) {
            SCOPED_TRACE(PrintToString(item + L" " + callback));
            dtm.SetItem(item, callback);
            EXPECT_FALSE(call());
            // A refusal is an answer and is not logged; an exception leaves one record.
            EXPECT_THAT(log.TakeErrors(), SizeIs(item == ThrowItem ? 1 : 0));
            EXPECT_EQ(dtm.State(), state);
            EXPECT_EQ(ReferenceCount(*parent.Get()), parentReferences);
            // Otherwise the refusal would still be planted when the exception is tried, and both
            // during later rows.
            dtm.SetItem(item, L"");
        }
    }
    // The refused BeginRelease did not tell the frame that a release was complete.
    EXPECT_EQ(frame.Count(Call::OnPreparedToReleaseCommunication), 0U);
}

TEST_F(Lifecycle, ABusyDtmStays)
{
    Start();
    dtm.SetItem(BusyItem, L"1");

    EXPECT_FALSE(dtm.PrepareToRelease());
    EXPECT_FALSE(dtm.PrepareToDelete());
    // Starts communication so that its release can be tried. It adds no record: the three below
    // belong to the three refused steps.
    dtm.SetCommunication();
    EXPECT_FALSE(dtm.PrepareToReleaseCommunication());

    EXPECT_THAT(log.TakeErrors(), AllOf(SizeIs(3), Each(HasSubstr("DTM is busy"))));
    // Lets the fixture close the DTM afterwards, which a busy one would refuse.
    dtm.SetItem(BusyItem, L"0");
}

TEST_F(Lifecycle, ReleaseAsksTheFrameToSaveWhatIsUnsaved)
{
    // A new data set is unsaved from the start, so nothing has to be changed first.
    dtm.StartNew();

    dtm.Close();

    EXPECT_GE(frame.Count(Call::SaveRequest), 1U);
    EXPECT_EQ(frame.Count(Call::LockDataSet), frame.Count(Call::UnlockDataSet));
}

TEST_F(Lifecycle, TheDtmKeepsItselfAliveUntilItsReleaseHasEnded)
{
    Start();
    // Begins the release, whose end waits for messages that have not been pumped yet.
    dtm.PrepareToRelease();
    dtm.Release();
    // The frame holds nothing any more, so what keeps the DLL in use is the DTM itself.
    EXPECT_FALSE(CanUnload(TestDeviceModule.Dll()));

    PumpPending();

    EXPECT_EQ(frame.Count(Call::OnPreparedToRelease), 1U);
    EXPECT_TRUE(CanUnload(TestDeviceModule.Dll()));
}

TEST_F(Lifecycle, EndsWhenTheFrameLetsGoOfItWhileItCommunicates)
{
    Start();
    dtm.SetCommunication();
    // Leaves just the calls that the release below causes. There must be none: a DTM dropped in
    // this way no longer turns to the frame.
    frame.ClearCalls();

    dtm.Release();

    EXPECT_TRUE(CanUnload(TestDeviceModule.Dll()));
    EXPECT_THAT(frame.Calls(), IsEmpty());
    EXPECT_FALSE(frame.IsContainerHeld());
    EXPECT_THAT(log.TakeErrors(), IsEmpty());
}

TEST_F(Lifecycle, EndsAfterTheCallInWhichTheFrameLetsGoOfItWhereItCantAskForTheRelease)
{
    Start();
    const Bytes saved = dtm.Save();
    // Ends the first DTM, so that CanUnload below depends on the loaded one alone.
    dtm.Close();
    Dtm loaded(frame, ProgId);
    ASSERT_EQ(loaded.Load(saved), S_OK);
    // A plain pointer on purpose. A counted one would keep the DTM alive, and the release in the
    // handler would not drop the last reference while Environment is running.
    IDtm* uncounted = loaded.As<IDtm>().Get();
    // The DTM asks for the schema path during Environment, which puts the release in the middle of
    // that call.
    frame.OnCall(Call::GetXMLSchemaPath, [&](const FrameCall&) { loaded.Release(); });

    VARIANT_BOOL accepted = VARIANT_FALSE;
    EXPECT_EQ(uncounted->Environment(com::Bstr(loaded.SystemTag()), frame.Container(), &accepted), S_OK);

    EXPECT_EQ(accepted, VARIANT_TRUE);
    EXPECT_TRUE(CanUnload(TestDeviceModule.Dll()));
    EXPECT_FALSE(frame.IsContainerHeld());
    EXPECT_THAT(log.TakeErrors(), IsEmpty());
}

TEST_F(Lifecycle, TheFrameMayReleaseTheDtmFromWithinOneOfItsCalls)
{
    Start();
    const std::wstring document = ParametersWithTag(L"new");
    // Not counted, so that this test does not itself keep the DTM alive through the call.
    IDtmParameter* uncounted = dtm.As<IDtmParameter>().Get();
    frame.OnCall(Call::SaveRequest, [&](const FrameCall&) {
        // Closing asks the frame to save again if data is unsaved, which would lead back into this
        // handler. The count includes the current call, so Close runs on the first request alone.
        if (frame.Count(Call::SaveRequest) == 1)
            dtm.Close();
    });

    VARIANT_BOOL accepted = VARIANT_FALSE;
    EXPECT_EQ(uncounted->SetParameters(nullptr, com::Bstr(document), &accepted), S_OK);

    EXPECT_EQ(accepted, VARIANT_TRUE);
    EXPECT_EQ(frame.Count(Call::OnPreparedToRelease), 1U);
    EXPECT_TRUE(CanUnload(TestDeviceModule.Dll()));
}

TEST_F(Lifecycle, ADevicesThreadMaySignalLateOrOutliveTheDtm)
{
    // Resets itself, so each SetEvent lets one wait pass: the first ends the first release, the
    // second frees the thread that is left at the end. The name is how the test device finds it.
    const win::Handle proceed(CreateEventW(nullptr, FALSE, FALSE, L"LifecycleTestProceed"));
    Start();
    dtm.SetItem(ReleaseAfterItem, L"LifecycleTestProceed");
    dtm.SetCommunication();

    EXPECT_TRUE(dtm.PrepareToReleaseCommunication());
    // The call has succeeded, but the frame is not told until the device's thread has signalled.
    EXPECT_EQ(frame.Count(Call::OnPreparedToReleaseCommunication), 0U);
    SetEvent(proceed.get());
    EXPECT_TRUE(dtm.WaitUntilPreparedToReleaseCommunication());

    // Begins a second release, whose thread waits for the event again while communication ends and
    // the DTM is closed.
    EXPECT_TRUE(dtm.PrepareToReleaseCommunication());
    EXPECT_TRUE(dtm.ReleaseCommunication());
    dtm.Close();
    // The waiting thread runs code of the DLL, which must therefore stay loaded although the DTM
    // is closed.
    EXPECT_FALSE(CanUnload(TestDeviceModule.Dll()));
    SetEvent(proceed.get());
    EXPECT_TRUE(PumpUntil([] { return CanUnload(TestDeviceModule.Dll()); }));
    // Still the one from the first release: the late signal of the second no longer reaches the
    // frame.
    EXPECT_EQ(frame.Count(Call::OnPreparedToReleaseCommunication), 1U);
}

TEST_F(Lifecycle, AChannelOutlivesItsDtmAndRefuses)
{
    Start();
    const com::Ptr<IFdtChannel> channel = dtm.Channel(ChannelKeys[1]);
    EXPECT_EQ(AskText(channel.Get(), &IFdtChannel::GetChannelPath), dtm.SystemTag() + L"/" + ChannelKeys[1]);

    dtm.Close();

    // The channel is still a valid object, because the test holds a reference, but it gives no
    // path without its DTM.
    EXPECT_EQ(AskText(channel.Get(), &IFdtChannel::GetChannelPath), L"");
}

// A load or an InitNew in Zombie, before the frame's messages have run, takes the DTM back from the release that
// PrepareToRelease began: it works as after any load, its pages too, and ends at the next release.
TEST_F(Lifecycle, AReloadBeforeTheReleaseHasRunCallsItOff)
{
    Start();
    const Bytes saved = dtm.Save();
    const std::pair<const char*, std::function<HRESULT()>> reloads[] = {
        {"Load", [&] { return dtm.Load(saved); }},
        {"InitNew", [&] { return dtm.InitNewDataSet(); }},
    };
    for (const auto& [name, reload] : reloads) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(dtm.PrepareToRelease());
        ASSERT_EQ(reload(), S_OK);
        // Runs whatever the release that was called off had left in the queue; none of it may end
        // the DTM now.
        PumpPending();

        EXPECT_EQ(frame.Count(Call::OnPreparedToRelease), 0U);
        EXPECT_TRUE(dtm.Environment());
        // True after InitNew, where the device type has to be chosen again; a loaded data set
        // brings its own.
        if (dtm.State() == L"NewEnabled") {
            EXPECT_TRUE(dtm.InitNew());
        }
        EXPECT_TRUE(dtm.Config());
        EXPECT_EQ(ValueOf(dtm.Parameters(), L"//DtmDevice/@fdt:tag"), Tag());
        EXPECT_TRUE(Ask(Object(), &IDTMBaseServices::RegisterActiveXControl, L"View", L"view-1",
                        static_cast<IDtmActiveXControl*>(nullptr), VARIANT_FALSE));
        EXPECT_TRUE(Ask(Object(), &IDTMBaseServices::UnregisterActiveXControl, L"view-1", VARIANT_FALSE));
        EXPECT_TRUE(dtm.SetCommunication());
        dtm.StopCommunication();
    }
    EXPECT_THAT(log.TakeErrors(), IsEmpty());

    dtm.Close();
    // One signal in total, for this release and none for the two that were called off.
    EXPECT_EQ(frame.Count(Call::OnPreparedToRelease), 1U);
    EXPECT_TRUE(CanUnload(TestDeviceModule.Dll()));
}

// A reload that fails leaves the release under way, and one that comes while the frame hears of the release is refused.
TEST_F(Lifecycle, AReloadThatFailsOrComesTooLateLeavesTheReleaseAsItWas)
{
    Start();
    const Bytes saved = dtm.Save();
    ASSERT_TRUE(dtm.PrepareToRelease());
    // One byte short, so the load begins but cannot finish.
    EXPECT_EQ(dtm.Load(std::span(saved).first(saved.size() - 1)), E_FAIL);
    EXPECT_TRUE(dtm.WaitUntilPreparedToRelease());
    EXPECT_EQ(dtm.State(), L"");

    for (const bool load : {true, false}) {
        SCOPED_TRACE(load ? "Load" : "InitNew");
        Dtm again(frame, ProgId);
        again.StartNew();
        ASSERT_TRUE(again.PrepareToRelease());
        // Starts as success, so that E_FAIL below also proves that the handler has run.
        HRESULT reload = S_OK;
        frame.OnCall(Call::OnPreparedToRelease,
                     [&](const FrameCall&) { reload = load ? again.Load(saved) : again.InitNewDataSet(); });
        EXPECT_TRUE(again.WaitUntilPreparedToRelease());
        EXPECT_EQ(reload, E_FAIL);
        EXPECT_THAT(log.TakeErrors(), Contains(HasSubstr("Reload in state Zombie not allowed!")));
        EXPECT_EQ(again.State(), L"");
    }
}

TEST_F(Lifecycle, AnAggregatedDtmAnswersAsTheObjectAroundIt)
{
    dtm.Release();
    const com::Ptr<IUnknown> outer = MakeDtmObject(ProgId, Made::Aggregated);
    Dtm aggregated(frame, outer);

    aggregated.StartNew();

    // By the identity rule of COM, a query for IUnknown on any interface of an object gives the
    // same pointer. In an aggregate that is the outer object's.
    EXPECT_EQ(aggregated.As<IUnknown>().Get(), outer.Get());
    EXPECT_EQ(com::Query<IUnknown>(aggregated.As<IDtmParameter>().Get()).Get(), outer.Get());
}

// However the frame made the DTM, it lives and ends the same way, in each of the ways that a DTM ends.
TEST_F(Lifecycle, AnAggregatedDtmLivesAndEndsAsAPlainOne)
{
    struct End {
        const char* name;
        std::function<void(Dtm&)> steps;
        // How often the frame is told that the release is done: only the DTM that is closed in
        // order reports it.
        size_t releaseSignals;
    };
    const End ends[] = {
        {"let go of before it was set up", [](Dtm& device) { device.InitNewDataSet(); }, 0},
        {"let go of while it communicates",
         [](Dtm& device) {
             device.StartNew();
             EXPECT_TRUE(device.SetCommunication());
         },
         0},
        {"released",
         [](Dtm& device) {
             device.StartNew();
             device.Close();
         },
         1},
    };
    // The fixture's DTM would keep the DLL loaded and so spoil the checks in the loop.
    dtm.Release();
    for (const Made made : {Made::Plain, Made::Aggregated}) {
        for (const auto& [name, steps, releaseSignals] : ends) {
            SCOPED_TRACE(PrintToString(made) + ", " + name);
            // Declared first and so destroyed last, after the DTM and its frame, when nothing of
            // them should be left.
            const LeftoverCheck check({TestDeviceModule.Dll()});
            Frame host;
            Dtm device(host, ProgId, made);
            steps(device);

            device.Release();

            EXPECT_TRUE(CanUnload(TestDeviceModule.Dll()));
            EXPECT_EQ(host.Count(Call::OnPreparedToRelease), releaseSignals);
            EXPECT_FALSE(host.IsContainerHeld());
            EXPECT_THAT(log.TakeErrors(), IsEmpty());
        }
    }
}

} // namespace
