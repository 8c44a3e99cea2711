/*
 * Tests the life of a CDTMBaseImpl from Initialize to Terminate, the state and status it reports,
 * and the notifications it sends to the frame and to an open view. DtmLife, DtmStatus and
 * OnlineState are one fixture under three names, so their tests share the same setup. A state
 * change takes one path to the frame, whose form depends on the FDT version, and another to the
 * view, which is the same in both versions. Some effects of Initialize and Terminate reach across
 * objects, which is why a few tests create a second CDTMBaseImpl beside dtm.
 */
#include "tests/dtmbaselibrary/core/DTMBaseImplFixture.h"

#include "dtmbaselibrary/foundation/CommunicationErrorXML.h"
#include "dtmbaselibrary/foundation/LanguageSupport.h"
#include "testbench/frame/ApartmentThread.h"
#include "tests/support/PrivateClassesRoot.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using DtmLife = DTMBaseImplFixture;
using DtmStatus = DTMBaseImplFixture;
using OnlineState = DTMBaseImplFixture;

// Stands in for the channel dictionary's class, and makes it look unregistered once.
class MissingClass final : public com::ComObject<IClassFactory> {
public:
    // COM finds a class object registered in the process before it turns to the registry, and the
    // registration keeps the factory alive after the local pointer is gone. The cookie is written
    // into the factory itself, so that it can revoke its own registration later.
    static void Install()
    {
        const auto factory = com::Make<MissingClass>();
        com::Check(CoRegisterClassObject(CLSID_ChannelDictionary, factory.Get(), CLSCTX_INPROC_SERVER,
                                         REGCLS_MULTIPLEUSE, &factory->m_cookie));
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, const IID&, void** result) override
    {
        *result = nullptr;
        // Revoked on the first use, so the next attempt goes to the registry and can find what the
        // self-registration has written. The caller's reference keeps this object alive during the
        // call.
        CoRevokeClassObject(m_cookie);
        return REGDB_E_CLASSNOTREG;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    DWORD m_cookie = 0;
};

// Two equal readings mean that nobody wrote to the class's key in between.
FILETIME LastWriteOfTheDictionaryClass()
{
    FILETIME written{};
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CLASSES_ROOT, (L"CLSID\\" + com::ToString(CLSID_ChannelDictionary)).c_str(), 0, KEY_READ, &key);
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     &written);
    RegCloseKey(key);
    return written;
}

TEST_F(DtmLife, AMissingCompanionLibraryIsRegisteredFromBesideTheModule)
{
    const FILETIME written = LastWriteOfTheDictionaryClass();
    // Runs one Initialize with the class missing and returns its error, which is unset on success.
    // The factory is installed anew for each run because it works only once. Terminate also
    // follows a failed Initialize, since CollectErrors hands the exception back instead of letting
    // it pass.
    const auto initialize = [&](HMODULE module) {
        const PrivateClassesRoot root;
        MissingClass::Install();
        const auto other = std::make_shared<CDTMBaseImpl>();
        CBaseException error = CollectErrors("", [&] { other->Initialize(*this, module, decoupler); });
        other->Terminate();
        return error;
    };
    // The module decides where the library is looked for: beside this one it is found and
    // registered, beside the module of the next call it isn't, and the error then comes from
    // SelfRegistration.
    EXPECT_FALSE(initialize(GetModuleHandleW(L"quorVEXSatellite_01.dll")).IsSet());

    const CBaseException notBeside = initialize(com::ModuleHandle());
    EXPECT_EQ(notBeside.GetErrorCode(), ErrorCode::ComObjectCreationFailed);
    EXPECT_THAT(notBeside.GetLocation(), HasText(L"CDTMBaseImpl::SelfRegistration"));
    EXPECT_EQ(initialize(nullptr).GetDetails(), L"CChannelDictionary");

    // Read after the private root of each run is gone, so this is the shared key again.
    const FILETIME now = LastWriteOfTheDictionaryClass();
    EXPECT_EQ(CompareFileTime(&now, &written), 0) << "The shared registration was rewritten";
}

TEST_F(DtmLife, AfterTerminateItReachesNeitherTheFrameNorTheDevice)
{
    Enter(DtmState::Zombie);
    dtm->Terminate();
    // The fixture answers with this member when dtm asks for the tag. Changing it after Terminate
    // shows that dtm has kept a copy: "Tag" has to come back, not "freed".
    tag = L"freed";

    EXPECT_FALSE(frame.IsContainerHeld());
    EXPECT_EQ(dtm->GetTag(), L"Tag");
    EXPECT_THAT([&] { dtm->GetVersionInfo(); }, ThrowsCode(ErrorCode::NotInitialized));
    EXPECT_THAT([&] { dtm->VerifyCondition(DtmCall::PersistLoad); }, ThrowsCode(ErrorCode::RejectedByStateMachine));
    EXPECT_FALSE(dtm->CloseActiveXRequest(L"1", Delivery::Posted));
    // A single true fails the check, so each of the three must give its negative or empty answer
    // after Terminate.
    EXPECT_FALSE(dtm->SignalSaveRequest() || dtm->LockDataSet() || dtm->GetChannelDictionary());
    EXPECT_THAT(frame.Calls(), IsEmpty());
}

TEST_F(DtmLife, OnlyTheLastOneToTerminateEmptiesTheSharedTexts)
{
    const LogCapture log;
    GetLanguageSupport().AddText(L"key", L"text");
    const auto other = std::make_shared<CDTMBaseImpl>();
    other->Initialize(*this, nullptr, decoupler);
    other->Terminate();
    // One Terminate too many, followed by one of an object that was never initialized. Neither may
    // count against dtm, whose own Initialize is still open, so the text has to survive them.
    other->Terminate();
    std::make_shared<CDTMBaseImpl>()->Terminate();
    EXPECT_TRUE(GetLanguageSupport().HasText(L"key"));

    dtm->Terminate();
    EXPECT_FALSE(GetLanguageSupport().HasText(L"key"));
    // The surplus calls above add up to a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, L"Imbalance between Initialize and Terminate detected!"), 1U);
}

TEST_F(DtmLife, ItMayTerminateInsideANotificationThatAWorkerSent)
{
    const auto view = OpenView();
    // The first message ends the DTM from within its own delivery. SignalError has to get through
    // that and return normally, and the second message must find the DTM ended and go nowhere.
    frame.OnCall(Call::OnErrorMessage, [&](const testbench::FrameCall&) { dtm->Terminate(); });

    testbench::ApartmentThread().Run([&] {
        dtm->SetIsCommunicating(true);
        dtm->SignalError(L"first");
        dtm->SignalError(L"second");
    });

    EXPECT_THAT(frame.ErrorMessages(), ElementsAre(L"first"));
}

TEST_F(DtmLife, TheVersionChangesOnlyWhenItDiffersAndFallsBackToFdt12)
{
    const LogCapture log;
    dtm->SetFdtVersion(FdtVersion::Fdt121);
    // Setting the same version again writes no second trace, so the count below stays 1.
    dtm->SetFdtVersion(FdtVersion::Fdt121);
    EXPECT_EQ(dtm->GetFdtVersion(), FdtVersion::Fdt121);
    EXPECT_EQ(log.Count(LogLevel::LibraryTrace, L"Running in Fdt 1.2.1"), 1U);

    // A number without an enumerator is turned into FDT 1.2 with a warning, not an exception.
    dtm->SetFdtVersion(FdtVersion{5});
    EXPECT_EQ(dtm->GetFdtVersion(), FdtVersion::Fdt12);
    EXPECT_EQ(log.Count(LogLevel::Warning, L"Unknown Fdt Version, fall back to 1.2"), 1U);
}

TEST_F(DtmLife, TheSchemaPathIsTheFramesOrEmpty)
{
    frame.SetSchemaPath(L"C:\\schemas");
    // The path is read here and kept: it is still known after the next line has taken the
    // container away.
    dtm->SetContainer(frame.Container());
    dtm->SetContainer(nullptr);
    EXPECT_EQ(dtm->GetXMLSchemaPath(), L"C:\\schemas");

    frame.Fail(Call::GetXMLSchemaPath);
    // A failed read replaces the old path by an empty one instead of leaving the one from before.
    dtm->SetContainer(frame.Container());
    EXPECT_EQ(dtm->GetXMLSchemaPath(), L"");
}

TEST_F(DtmStatus, ARefusedCallNamesItselfAndTheState)
{
    Enter(DtmState::Running);
    EXPECT_THAT([&] { dtm->VerifyCondition(DtmCall::PrepareToDelete); },
                ThrowsCode(ErrorCode::RejectedByStateMachine, L"IDtm::PreparedToDelete [State:Running]"));
    EXPECT_THAT([&] { dtm->SetState(DtmState::Online); },
                ThrowsCode(ErrorCode::InvalidStateTransition, L"Running -> Online"));
    // The table in DTMStateMachineTest refuses a change from Running to Running, so dtm itself has
    // to accept the state it already has.
    EXPECT_NO_THROW(dtm->SetState(DtmState::Running));

    EXPECT_NO_THROW(dtm->VerifyCondition(FrameCall::Topology));
    // The same check has just passed in the same state; it is the version that makes the state
    // count for this frame call.
    dtm->SetFdtVersion(FdtVersion::Fdt121);
    EXPECT_THAT([&] { dtm->VerifyCondition(FrameCall::Topology); },
                ThrowsCode(ErrorCode::RejectedByStateMachine, L"IFdtTopology [State:Running]"));
}

TEST_F(DtmStatus, OnlyAChangeIsReportedAndOnlyAStoredValueModifiesTheDataSet)
{
    const struct {
        std::function<void()> set;
        std::wstring notification;
        bool modifies;
        // How often the frame is told that the functions changed. Of these setters, only the
        // private dialog switch does that.
        size_t functionChanges;
    } cases[] = {
        {[&] { dtm->SetDataSetState(DataSetState::ValidModified); }, L"dataSetState='validModified'", true, 0},
        {[&] { dtm->SetIsModifiedInDevice(true); }, L"modifiedInDevice='1'", true, 0},
        {[&] { dtm->SetIsCommunicating(true); }, L"isCommunicating='1'", false, 0},
        {[&] { dtm->CanOpenPrivateDialog(true); }, L"isPrivateDialogEnabled='1'", false, 1},
        {[&] { dtm->SetIsCommunicating(false); }, L"isCommunicating='0'", false, 0},
    };
    const auto view = OpenView();
    CPersistenceManager& dataSet = dtm->GetPersistenceManager();
    dtm->SetDeviceType(HeadType());
    // Lets the rows start unmodified: saving with true clears the mark, and each row relies on
    // that.
    dataSet.Save(CStreamWrapper::CreateMemoryStream(), true);
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        row.set();
        EXPECT_EQ(dataSet.IsModified(), row.modifies);
        dataSet.Save(CStreamWrapper::CreateMemoryStream(), true);
        // The same value a second time: nothing may be modified or reported, which is why Take
        // below finds one text for two calls.
        row.set();
        EXPECT_FALSE(dataSet.IsModified());
        EXPECT_THAT(view->Take(1), ElementsAre(L"1:<DTMInfo " + row.notification + L" />"));
        // The last row expects 0 right after a row that expects 1, so this relies on Heard
        // returning a call only once.
        EXPECT_EQ(Heard(Call::OnFunctionChanged).size(), row.functionChanges);
    }
}

TEST_F(DtmStatus, TheFullDocumentNeedsADeviceTypeAndCarriesAnyTag)
{
    EXPECT_THAT([&] { dtm->GetDTMInfo(); }, ThrowsCode(ErrorCode::NotInitialized));

    // Holds characters that have a meaning in XML, so the document is well formed only if the tag
    // is escaped.
    tag = L"<a & \"b\">";
    dtm->SetDeviceType(HeadType());
    dtm->SetUserInfo(testbench::UserInformationDocument(testbench::UserLevel::Maintenance));
    dtm->SetIsModifiedInDevice(true);
    EXPECT_THAT(dtm->GetDTMInfo(),
                IsSameXml(L"<DTMInfo state='Configured' dataSetState='default' tag='&lt;a &amp; \"b\">' name='Head' "
                          L"userLevel='maintenance' isPrivateDialogEnabled='0' modifiedInDevice='1'/>"));
}

TEST_F(OnlineState, EachTransitionReachesTheFrameInItsVersionAndTheView)
{
    using enum DtmState;
    const struct {
        DtmState state;
        // Arguments of OnOnlineStateChanged, expected under FDT 1.2 only. Online is reported when
        // reached from GoingOnline, but not on the way back from GoingOffline, where the frame
        // hasn't been told of an end. CommunicationSet reports false after Online or GoingOffline,
        // but not after GoingOnline.
        Texts online;
        // Previous and new state from OnStateTransition, expected under FDT 1.2.1 only. The steps
        // between Configured and CommunicationSet send nothing.
        Texts transition;
    } steps[] = {
        {CommunicationSet, {}, {}},
        {GoingOnline, {}, {L"communicationSet", L"goingOnline"}},
        {CommunicationSet, {}, {L"goingOnline", L"communicationSet"}},
        {GoingOnline, {}, {L"communicationSet", L"goingOnline"}},
        {Online, {L"S", L"true"}, {L"goingOnline", L"online"}},
        {GoingOffline, {}, {L"online", L"goingOffline"}},
        {Online, {}, {L"goingOffline", L"online"}},
        {CommunicationSet, {L"S", L"false"}, {L"online", L"communicationSet"}},
        {GoingOffline, {}, {L"communicationSet", L"goingOffline"}},
        {CommunicationSet, {L"S", L"false"}, {L"goingOffline", L"communicationSet"}},
        {Configured, {}, {}},
    };
    const auto view = OpenView();
    // The steps end in Configured, so the second round enters CommunicationSet from the same state
    // as the first.
    for (const FdtVersion version : {FdtVersion::Fdt12, FdtVersion::Fdt121}) {
        dtm->SetFdtVersion(version);
        for (const auto& step : steps) {
            SCOPED_TRACE(&step - steps);
            frame.ClearCalls();
            // Has to go around the checks, because the state machine's table has no change from
            // CommunicationSet to GoingOffline.
            Enter(step.state);
            // Stays empty if there was no call, which is what an empty column in the table asks
            // for.
            Texts online;
            for (const auto& call : frame.Calls(Call::OnOnlineStateChanged))
                online = call.arguments;
            Texts transition;
            for (const auto& call : frame.Calls(Call::OnStateTransition))
                transition = ValuesAt(call.arguments[1], L"//@fdt:dtmStateMachine");

            EXPECT_EQ(online, version == FdtVersion::Fdt12 ? step.online : Texts());
            EXPECT_EQ(transition, version == FdtVersion::Fdt121 ? step.transition : Texts());
            EXPECT_THAT(view->Take(1), ElementsAre(L"1:<DTMInfo state='" + StateToString(step.state) + L"' />"));
        }
    }
}

TEST_F(OnlineState, AnAbortCarriesItsErrorIfThatCanBeRead)
{
    const std::wstring namespaces = L"xmlns='x-schema:DTMStateSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'";
    const std::wstring error = L"<fdt:CommunicationError communicationError='abort' tag='T'/>";
    // Pairs the argument of the state change with the error element expected in the frame's
    // document. An error inside an FDT element and a bare error document are both understood. A
    // document without an error, or text that isn't XML, only leaves the element out; the
    // transition is still reported.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"<FDT " + namespaces + L">" + error + L"</FDT>", error},
        {CreateCommunicationErrorXML(CommunicationError::Abort, L"T"),
         L"<CommunicationError xmlns='x-schema:FDTDataTypesSchema.xml' communicationError='abort' tag='T'/>"},
        {L"<FDT/>", L""},
        {L"no document", L""},
    };
    dtm->SetFdtVersion(FdtVersion::Fdt121);
    const auto view = OpenView();
    for (const auto& [argument, carried] : cases) {
        Enter(DtmState::Online);
        dtm->SetState(DtmState::CommunicationSet, Transition::Checked, argument);

        // Calls of earlier cases stay in the list, so the last one belongs to this case.
        EXPECT_THAT(frame.Calls(Call::OnStateTransition).back().arguments,
                    ElementsAre(L"S", IsSameXml(L"<FDT " + namespaces +
                                                L"><DtmStateTransition><PreviousState fdt:dtmStateMachine='online'/>"
                                                L"<CurrentState fdt:dtmStateMachine='communicationSet'/>" +
                                                carried + L"</DtmStateTransition></FDT>")));
        // The first text comes from entering Online. The argument turns the change to
        // CommunicationSet into "Aborted" for the view, even when it can't be read.
        EXPECT_THAT(view->Take(2), ElementsAre(testing::_, L"1:<DTMInfo state='Aborted' />"));
    }
}

TEST_F(OnlineState, AFrameThatCannotListenIsLoggedAndTheViewStillHears)
{
    // Entered before the view opens, so the view has just one change to report.
    Enter(DtmState::GoingOnline);
    const auto view = OpenView();
    // Takes away the interface through which the frame hears of states. SetState must log that and
    // carry on, since the view has yet to be told.
    frame.Withhold(__uuidof(IDtmEvents));
    const LogCapture log;

    dtm->SetState(DtmState::Online);

    EXPECT_EQ(log.Count(LogLevel::Error, L"Failed!\n-2147467259"), 1U);
    EXPECT_THAT(view->Take(1), ElementsAre(L"1:<DTMInfo state='Online' />"));
}

} // namespace
