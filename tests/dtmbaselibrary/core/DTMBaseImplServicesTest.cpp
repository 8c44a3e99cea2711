/*
 * Checks how a CDTMBaseImpl passes requests to its frame and what it hands back when a request is
 * refused, fails or is forbidden by the state. The fixture's frame double records calls and can be
 * told to refuse, fail, withhold an interface or run a hook inside a call. A test arranges an
 * answer, calls dtm, then reads the recorded calls or the captured log. Children and locks that
 * the frame lends have to return to it even if the DTM terminates in the middle of the call.
 */
#include "tests/dtmbaselibrary/core/DTMBaseImplFixture.h"

#include "testbench/child/ChildDtm.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PlainChannel final : public com::ComObject<com::Dual<IFdtChannel, FdtLibrary, IDispatch>> {
public:
    // The path differs from the name Slot, so a test can tell which of the two reaches the frame.
    HRESULT STDMETHODCALLTYPE GetChannelPath(BSTR* result) override
    {
        return com::Return(result, [] { return com::Bstr(L"S/Slot").Detach(); });
    }
    HRESULT STDMETHODCALLTYPE GetChannelParameters(BSTR, BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetChannelParameters(BSTR, BSTR, BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
};

class FrameServices : public DTMBaseImplFixture {
protected:
    FrameServices() { dtm->AddChannel(L"Slot", com::Make<PlainChannel>().Get()); }

    // Blocks requests to the frame through the state. Both steps count: without FDT 1.2.1 a state
    // may let a call through that it refuses otherwise, as ARefusedCallNamesItselfAndTheState
    // shows for the topology. The version stays set, so later table rows also run under 1.2.1.
    void ForbidFrameCalls()
    {
        dtm->SetFdtVersion(FdtVersion::Fdt121);
        Enter(DtmState::Destroyed);
    }
};

TEST_F(FrameServices, ARequestSucceedsOnlyWhenItIsAllowedAndTheFrameAgrees)
{
    const struct {
        std::function<bool()> request;
        Call call;
        Texts arguments;
        // Empty where no warning is expected. The number in some texts is E_FAIL, 0x80004005,
        // printed as a signed 32-bit value.
        std::wstring warning;
    } cases[] = {
        {[&] { return dtm->OpenActiveXRequest(L"call"); }, Call::OpenActiveXControlRequest, {L"S", L"call"}, {}},
        {[&] { return dtm->CloseActiveXRequest(L"id", Delivery::Direct); },
         Call::CloseActiveXControlRequest,
         {L"id"},
         L"IFdtActiveX::CloseActiveXControlRequest failed!\n-2147467259"},
        {[&] { return dtm->LockDataSet(); }, Call::LockDataSet, {L"S"}, L"Cannot lock DTM dataset"},
        {[&] { return dtm->UnlockDataSet(); }, Call::UnlockDataSet, {L"S"}, L"UnlockDataSet failed!"},
        {[&] { return dtm->UserDialog(L"ask") == L"yes"; }, Call::UserDialog, {L"S", L"ask"}, L"UserDialog failed!"},
        {[&] {
             // The expected order is that of the links below, B before A; a sorted result would
             // fail.
             return dtm->GetLinkedDTMs(L"Other", L"path") == Texts{L"B", L"A"};
         },
         Call::GetChildNodes,
         {L"Other", L"path"},
         L"IFdtContainer::GetChildNodes failed!\n-2147467259"},
    };
    frame.SetDialogAnswer(L"yes");
    frame.Project().Link(L"path", L"B");
    frame.Project().Link(L"path", L"A");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.call);
        // Leaves the Destroyed state in which the row before ended. Refuse and Fail need no
        // undoing, because no two rows use the same call.
        Enter(DtmState::Configured);
        EXPECT_TRUE(row.request());
        EXPECT_THAT(Heard(row.call), ElementsAre(row.arguments));
        frame.Refuse(row.call);
        EXPECT_FALSE(row.request());

        const LogCapture log;
        frame.Fail(row.call);
        EXPECT_FALSE(row.request());
        EXPECT_EQ(log.Count(LogLevel::Warning, row.warning), row.warning.empty() ? 0U : 1U);

        // Without this, the calls made above would still be in the list that has to be empty.
        frame.ClearCalls();
        ForbidFrameCalls();
        EXPECT_FALSE(row.request());
        EXPECT_THAT(frame.Calls(), IsEmpty());
        EXPECT_EQ(log.Count(LogLevel::Error, L"[State:Destroyed]"), 1U);
    }
    // Goes back to FDT 1.2, so that the missing container rather than the state is what stops the
    // requests.
    dtm->SetFdtVersion(FdtVersion::Fdt12);
    dtm->SetContainer(nullptr);
    for (const auto& row : cases)
        EXPECT_FALSE(row.request()) << row.call;
}

TEST_F(FrameServices, APostedCloseRequestGoesToTheDecouplerIfItIsAllowed)
{
    EXPECT_TRUE(dtm->CloseActiveXRequest(L"allowed", Delivery::Posted));
    ForbidFrameCalls();
    // The state is checked when the request is made, not when it is delivered: the first one still
    // arrives below although the state has changed, and the second is never posted.
    EXPECT_FALSE(dtm->CloseActiveXRequest(L"forbidden", Delivery::Posted));

    testbench::PumpPending();
    EXPECT_THAT(postedCloseRequests, ElementsAre(L"allowed"));
    EXPECT_THAT(frame.Calls(), IsEmpty());
}

TEST_F(FrameServices, AChildRequiresAProtocolUnlessItSaysOtherwiseAndIsAlwaysGivenBack)
{
    const struct {
        testbench::ChildOptions child;
        std::wstring protocol;
        // With the HART id, an empty communication type still gives true, while the type
        // "supported" or a child without parameters gives false.
        bool required;
    } cases[] = {
        {{}, L"036d1498-387b-11d4-86e1-00e0987270b9", true},
        {{}, testbench::ProfibusProtocolId, false},
        {{.communicationType = L""}, testbench::HartProtocolId, true},
        {{.communicationType = L"supported"}, testbench::HartProtocolId, false},
        {{.offersParameters = false}, testbench::HartProtocolId, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        testbench::ChildDtm child(frame, row.child);
        EXPECT_EQ(dtm->IsProtocolRequired(child.SystemTag(), row.protocol), row.required);
        // A child may write the FDT namespace under any prefix.
        child.SetParameters(RenamePrefix(child.Parameters(), L"fdt", L"f"));
        EXPECT_EQ(dtm->IsProtocolRequired(child.SystemTag(), row.protocol), row.required);
        // Parameters that can't be parsed mean "not required" rather than an exception, and the
        // child must still be released for the count below to be 0.
        child.SetParameters(L"no document");
        EXPECT_FALSE(dtm->IsProtocolRequired(child.SystemTag(), row.protocol));
        EXPECT_EQ(frame.Project().LentCount(), 0U);
    }
}

TEST_F(FrameServices, OnlyADtmThatIsNotGivenBackIsAnImbalance)
{
    const testbench::ChildDtm child(frame);
    // Counts the warnings of a fresh object that borrowed nothing itself. It can warn because the
    // balance is shared between objects, so dtm may stay alive while its loans are measured.
    const auto imbalances = [] {
        const LogCapture log;
        std::make_shared<CDTMBaseImpl>()->Terminate();
        return log.Count(LogLevel::Warning, L"Imbalance between GetDTMForSystemTag and ReleaseDTMForSystemTag");
    };
    EXPECT_TRUE(dtm->GetDTMForSystemTag(child.SystemTag()));
    // A failed release must not lower the balance: one loan is still open, hence one warning.
    EXPECT_FALSE(dtm->ReleaseDTMForSystemTag(L"unknown"));
    EXPECT_EQ(imbalances(), 1U);

    EXPECT_TRUE(dtm->ReleaseDTMForSystemTag(child.SystemTag()));
    // Neither an unknown tag nor a refusal counts as a loan, so the balance stays at 0 after the
    // release above.
    EXPECT_FALSE(dtm->GetDTMForSystemTag(L"unknown"));
    frame.Refuse(Call::GetDTMForSystemTag);
    EXPECT_FALSE(dtm->GetDTMForSystemTag(child.SystemTag()));
    EXPECT_EQ(imbalances(), 0U);
}

TEST_F(FrameServices, WhatTheFrameLendsGoesBackOnceAlsoWhenTheDtmEndsMeanwhile)
{
    const testbench::ChildDtm child(frame);
    const std::wstring tag = child.SystemTag();
    // Lent in a state that allows it, given back in one that doesn't: the release.
    dtm->SetFdtVersion(FdtVersion::Fdt121);
    ASSERT_TRUE(dtm->GetDTMForSystemTag(tag));
    // Two loans of one tag are counted separately: 2 are lent, the release leaves 1, and Terminate
    // returns that one.
    ASSERT_TRUE(dtm->GetDTMForSystemTag(tag));
    Enter(DtmState::Zombie);
    EXPECT_TRUE(dtm->ReleaseDTMForSystemTag(tag));
    EXPECT_EQ(frame.Project().LentCount(), 1U);

    dtm->Terminate();
    EXPECT_EQ(frame.Project().LentCount(), 0U);
    frame.ClearCalls();
    EXPECT_FALSE(dtm->ReleaseDTMForSystemTag(tag));
    EXPECT_THAT(frame.Calls(), IsEmpty());
}

// The frame releases the DTM from inside its answer, and the DTM ends there.
TEST_F(FrameServices, AChildLentWhileTheDtmEndsGoesStraightBack)
{
    const testbench::ChildDtm child(frame);
    // Terminate runs before the answer reaches dtm, so it can't return a child that isn't recorded
    // yet. GetDTMForSystemTag has to notice the end itself, give the child back and report
    // failure.
    frame.OnCall(Call::GetDTMForSystemTag, [&](const testbench::FrameCall&) { dtm->Terminate(); });

    EXPECT_FALSE(dtm->GetDTMForSystemTag(child.SystemTag()));
    EXPECT_EQ(frame.Project().LentCount(), 0U);
}

TEST_F(FrameServices, ALockGrantedWhileTheDtmEndsGoesStraightBack)
{
    frame.OnCall(Call::LockDataSet, [&](const testbench::FrameCall&) { dtm->Terminate(); });

    EXPECT_FALSE(dtm->LockDataSet());
    // The caller is told that there is no lock and won't release one, so dtm has to follow the
    // grant with exactly one unlock.
    EXPECT_EQ(frame.Count(Call::UnlockDataSet), 1U);
}

TEST_F(FrameServices, ChildrenAreCreatedListedAndDeletedUnderTheChannelsPath)
{
    const std::wstring first = dtm->CreateChild(L"Slot", L"type");
    // The frame gets the path from GetChannelPath instead of the channel's name, and gets it after
    // the type.
    EXPECT_THAT(Heard(Call::CreateChild), ElementsAre(Texts{L"type", L"S/Slot"}));
    const std::wstring second = dtm->CreateChild(L"Slot", L"type");
    EXPECT_THAT(dtm->GetChildren(L"Slot"), ElementsAre(first, second));

    dtm->DeleteChild(L"Slot", first);
    EXPECT_THAT(dtm->GetChildren(L"Slot"), ElementsAre(second));
}

TEST_F(FrameServices, AChildOperationThrowsWhatStoodInItsWay)
{
    const struct {
        std::function<void(const std::wstring&)> operation;
        Call call;
        // What the frame's method returns. With S_OK the call fails although its HRESULT reports
        // success, and that must throw as well, with hr=0 in the details.
        HRESULT answer;
        std::wstring details;
    } cases[] = {
        {[&](const auto& channel) { dtm->GetChildren(channel); }, Call::GetChildNodes, E_FAIL,
         L"IFdtTopology::GetChildren hr=-2147467259"},
        {[&](const auto& channel) { dtm->CreateChild(channel, L"type"); }, Call::CreateChild, S_OK,
         L"IFdtTopology::CreateChild hr=0"},
        {[&](const auto& channel) { dtm->DeleteChild(channel, L"child"); }, Call::DeleteChild, S_OK,
         L"IFdtTopology::DeleteChild hr=0"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.call);
        const auto onSlot = [&] { row.operation(L"Slot"); };
        Enter(DtmState::Configured);
        // Undoes the Withhold of the row before, since the interface has to be there for the
        // failing call to be reached.
        frame.Offer(__uuidof(IFdtTopology));
        EXPECT_THAT([&] { row.operation(L"Other"); }, ThrowsCode(ErrorCode::ChannelNotFound));
        frame.Fail(row.call, row.answer);
        EXPECT_THAT(onSlot, ThrowsCode(ErrorCode::FrameCallFailed, row.details));
        // From here the obstacles pile up, and the error shows which check comes first: a missing
        // interface is found before the failing call is made, and a forbidden state before the
        // missing interface.
        frame.Withhold(__uuidof(IFdtTopology));
        EXPECT_THAT(onSlot, ThrowsCode(ErrorCode::InterfaceNotSupported, L"IFdtTopology"));
        ForbidFrameCalls();
        EXPECT_THAT(onSlot, ThrowsCode(ErrorCode::RejectedByStateMachine));
    }
}

TEST_F(FrameServices, ADeviceThatIsInitializedAgainLosesItsFunctionsAndChannels)
{
    const auto addFunction = [&] {
        dtm->GetFunctionManager().AddFunction(1, L"Reset", Availability::Always, Printable::No);
    };
    CDeviceType type = HeadType();
    dtm->InitializeDevice(type);
    addFunction();

    dtm->InitializeDevice(type);

    // Id 1 was taken by the first call; adding it again throws unless the second InitializeDevice
    // has cleared the functions.
    EXPECT_NO_THROW(addFunction());
    EXPECT_THAT([&] { dtm->FindChannelByName(L"Slot"); }, ThrowsCode(ErrorCode::ChannelNotFound));
}

} // namespace
