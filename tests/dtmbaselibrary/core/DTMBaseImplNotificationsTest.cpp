/*
 * Checks what the frame receives when the DTM signals something, and what is logged when the frame
 * fails, refuses or lacks the interface. Offer and Withhold switch an interface on and off, Fail
 * and Refuse prepare the answer to a call, and Heard returns the received arguments and clears the
 * record. Many tests go through several of these settings in one round, so the order of the lines
 * within a loop is part of the test.
 */
#include "tests/dtmbaselibrary/core/DTMBaseImplFixture.h"

#include "testbench/frame/ApartmentThread.h"

namespace {

using testing::_;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using FrameNotifications = DTMBaseImplFixture;

constexpr wchar_t TopologyScan[] = L"<TopologyScan xmlns='x-schema:DTMTopologyScanSchema.xml'/>";

// Each row signals three times: the first call succeeds, the second reaches the frame but fails,
// and the third finds no event interface. That makes two equal sets of arguments and a single log
// record, since a frame without events is not an error.
TEST_F(FrameNotifications, EachReachesItsEventLogsAFailureAndSkipsAFrameWithoutEvents)
{
    const struct {
        std::function<void()> signal;
        Call event;
        Texts arguments;
    } cases[] = {
        {[&] { dtm->SignalParameterChanged(); }, Call::OnParameterChanged, {L"S", L""}},
        {[&] { dtm->SignalFunctionChanged(); }, Call::OnFunctionChanged, {L"S"}},
        {[&] { dtm->SignalFunctionFinished(L"id", true); }, Call::OnInvokedFunctionFinished, {L"id", L"true"}},
        {[&] { dtm->SingalApplicationClosed(L"id"); }, Call::OnApplicationClosed, {L"id"}},
        {[&] { dtm->SignalPreparedToRelease(); }, Call::OnPreparedToRelease, {L"S"}},
        {[&] { dtm->SignalScanResponse(L"id", TopologyScan); }, Call::OnScanResponse, {L"id", TopologyScan}},
        {[&] { dtm->SignalError(L"text"); }, Call::OnErrorMessage, {L"S", L"text"}},
        {[&] { dtm->SignalOnlineStateChanged(true); }, Call::OnOnlineStateChanged, {L"S", L"true"}},
        {[&] { dtm->SignalPreparedToReleaseCommunication(); }, Call::OnPreparedToReleaseCommunication, {L"S"}},
        {[&] { dtm->SignalProgress(L"title", 40, false); }, Call::OnProgress, {L"S", L"title", L"40", L"false"}},
        {[&] { dtm->SignalUploadFinished(L"id", false); }, Call::OnUploadFinished, {L"id", L"false"}},
        {[&] { dtm->SignalDownloadFinished(L"id", true); }, Call::OnDownloadFinished, {L"id", L"true"}},
    };
    // No frame call is allowed in this state, but notifications don't ask.
    dtm->SetFdtVersion(FdtVersion::Fdt121);
    Enter(DtmState::Destroyed);
    for (const auto& row : cases) {
        const std::string event = testing::PrintToString(row.event);
        SCOPED_TRACE(event);
        const LogCapture log;
        // The previous row ended with the interface withheld, so it has to be offered again.
        frame.Offer(__uuidof(IDtmEvents));
        row.signal();
        frame.Fail(row.event);
        row.signal();
        frame.Withhold(__uuidof(IDtmEvents));
        row.signal();

        EXPECT_THAT(Heard(row.event), ElementsAre(row.arguments, row.arguments));
        // The log text is made of the event's name and the result code, for example "OnProgress
        // failed!" with the number on the next line. Widening the name character by character
        // works because it is plain ASCII.
        const std::wstring failure = std::wstring(event.begin(), event.end()) + L" failed!\n-2147467259";
        EXPECT_THAT(log.Records(LogLevel::Error), ElementsAre(testing::FieldsAre(_, L"Tag", HasText(failure))));
    }
}

TEST_F(FrameNotifications, OneFromAWorkerArrivesOnTheFramesThread)
{
    testbench::ApartmentThread().Run([&] { dtm->SignalError(L"text"); });
    // The last field is the thread on which the frame received the call. It has to be the test's
    // own thread, although the signal came from another apartment.
    EXPECT_THAT(frame.Calls(), ElementsAre(testing::FieldsAre(Call::OnErrorMessage, _, GetCurrentThreadId())));
}

TEST_F(FrameNotifications, OnlyASuccessfulTransferMarksTheDataAsLoaded)
{
    // With no events to deliver, the changes checked below can't depend on the frame hearing of
    // the transfer.
    frame.Withhold(__uuidof(IDtmEvents));
    for (const auto signal : {&CDTMBaseImpl::SignalUploadFinished, &CDTMBaseImpl::SignalDownloadFinished}) {
        for (const bool success : {false, true}) {
            // Both values are set anew each time, because a successful transfer changes them and
            // would spoil the next round.
            dtm->SetIsModifiedInDevice(true);
            dtm->SetDataSetState(DataSetState::ValidModified);
            std::invoke(signal, dtm, L"id", success);
            // After a success the modified flag is cleared and the state becomes AllDataLoaded;
            // after a failure both stay as they were set above.
            EXPECT_EQ(dtm->IsModifiedInDevice(), !success);
            EXPECT_EQ(dtm->GetDataSetState(), success ? DataSetState::AllDataLoaded : DataSetState::ValidModified);
        }
    }
}

TEST_F(FrameNotifications, ARequestTellsWhetherTheFrameAcceptedAndLogsWhyNot)
{
    // A refusal is a call that works but is answered with no. For the audit trail it is logged
    // with result 0, whereas a failed call is logged with its error code.
    const struct {
        std::function<bool()> request;
        Call call;
        std::wstring refusal;
        std::wstring failure;
    } cases[] = {
        {[&] { return dtm->SignalSaveRequest(); }, Call::SaveRequest, L"SaveRequest was not accepted!",
         L"SaveRequest failed!\n-2147467259"},
        {[&] { return dtm->SignalAuditTrailTransaction(true); }, Call::OnStartTransaction,
         L"OnStartTransaction failed!\n0", L"OnStartTransaction failed!\n-2147467259"},
        {[&] { return dtm->SignalAuditTrailTransaction(false); }, Call::OnEndTransaction,
         L"OnEndTransaction failed!\n0", L"OnEndTransaction failed!\n-2147467259"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.call);
        const LogCapture log;
        // The previous round ended without a container.
        dtm->SetContainer(frame.Container());
        EXPECT_TRUE(row.request());
        EXPECT_THAT(Heard(row.call), ElementsAre(Texts{L"S"}));
        frame.Refuse(row.call);
        EXPECT_FALSE(row.request());
        frame.Fail(row.call);
        EXPECT_FALSE(row.request());
        dtm->SetContainer(nullptr);
        // Without a container the request is just as unsuccessful but logs nothing, so four
        // requests leave only the two records expected below.
        EXPECT_FALSE(row.request());
        EXPECT_THAT(log.Records(LogLevel::Error), ElementsAre(testing::FieldsAre(_, _, HasText(row.refusal)),
                                                              testing::FieldsAre(_, _, HasText(row.failure))));
    }
}

TEST_F(FrameNotifications, AScanResponseOfAnotherKindGoesWhereTheFrameCanTakeIt)
{
    // One text is XML of a different kind, the other is no XML at all; both have to be treated
    // alike.
    for (const std::wstring response : {L"<FDT xmlns='x-schema:Other.xml'/>", L"no document"}) {
        frame.Offer(__uuidof(IScanResponseEvents));
        dtm->SetFdtVersion(FdtVersion::Fdt12);
        dtm->SignalScanResponse(L"id", response);
        // A frame with IScanResponseEvents gets the text unchanged through OnScanResult.
        EXPECT_THAT(Heard(Call::OnScanResult), ElementsAre(Texts{L"id", response}));

        frame.Withhold(__uuidof(IScanResponseEvents));
        dtm->SignalScanResponse(L"id", response);
        // Without that interface the text is replaced by an empty TopologyScan. It is compared as
        // XML, because the text sent is longer than the constant; its length is checked
        // separately.
        EXPECT_THAT(Heard(Call::OnScanResponse),
                    ElementsAre(ElementsAre(L"id", testing::AllOf(IsSameXml(TopologyScan), SizeIs(204)))));

        dtm->SetFdtVersion(FdtVersion::Fdt121);
        dtm->SignalScanResponse(L"id", response);
        // In this version nothing is sent at all, not even the replacement. The record is empty to
        // begin with because Heard has just cleared it.
        EXPECT_THAT(frame.Calls(), IsEmpty());
    }
}

TEST_F(FrameNotifications, ACheckedPrintNeedsAPrintableFunction)
{
    dtm->GetFunctionManager().AddFunction(1, L"Report", Availability::Always, Printable::Yes);
    dtm->GetFunctionManager().AddFunction(2, L"Reset", Availability::Always, Printable::No);
    const LogCapture log;

    // The second argument asks for the check. Function 1 passes it and function 2 is held back
    // with an error, while 3 was never added but is printed all the same because nobody checks.
    dtm->SignalPrint(1, true);
    dtm->SignalPrint(2, true);
    dtm->SignalPrint(3, false);

    Texts printed;
    // Joins the system tag and the function id from the document, so "S" and "1" become "S1".
    for (const Texts& arguments : Heard(Call::OnPrint))
        printed.push_back(arguments[0] + ValuesAt(arguments[1], L"//@func:functionId").at(0));
    EXPECT_THAT(printed, ElementsAre(L"S1", L"S3"));
    EXPECT_EQ(log.Count(LogLevel::Error, L"Function not found"), 1U);
}

TEST_F(FrameNotifications, OnlyAValidAuditTrailEventIsSent)
{
    const LogCapture log;
    dtm->SignalAuditTrailEvent(L"<Event/>");
    // This text is cut off and can't be parsed, so it ends up in the log and not at the frame.
    dtm->SignalAuditTrailEvent(L"<Event");
    EXPECT_THAT(Heard(Call::OnAuditTrailEvent), ElementsAre(Texts{L"S", L"<Event/>"}));
    EXPECT_EQ(log.Count(LogLevel::Error, L"Invalid XML format"), 1U);
}

TEST_F(FrameNotifications, AnExplorerEventReachesTheViewOnlyInAFrameThatKnowsSuchEvents)
{
    const auto explorer = OpenView(L"DTMExplorerUI.ExplorerView");
    const std::pair<decltype(&CDTMBaseImpl::SignalExplorerViewA), Call> cases[] = {
        {&CDTMBaseImpl::SignalExplorerViewA, Call::OnExplorerViewA},
        {&CDTMBaseImpl::SignalExplorerViewB, Call::OnExplorerViewB},
        {&CDTMBaseImpl::SignalExplorerViewC, Call::OnExplorerViewC},
    };
    // The first signal finds no interface, so neither the frame nor the view gets "unheard". The
    // second reaches the frame, which fails the call, and yet the view gets its event: what counts
    // is that the interface exists, not that the call succeeds.
    for (const auto& [signal, event] : cases) {
        frame.Withhold(__uuidof(IExplorerViewEvents));
        std::invoke(signal, dtm, L"first", L"unheard");
        frame.Offer(__uuidof(IExplorerViewEvents));
        frame.Fail(event);
        std::invoke(signal, dtm, L"first", L"second");

        EXPECT_THAT(Heard(event), ElementsAre(Texts{L"first", L"second"}));
        EXPECT_THAT(explorer->Take(1), ElementsAre(L"3:second"));
    }
}

} // namespace
