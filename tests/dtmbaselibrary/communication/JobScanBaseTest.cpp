/*
 * Runs channel scans through a ScriptedHandler and checks what the frame gets to hear: an answer,
 * an error message with an empty result, or nothing once the scan is cancelled. The scripts
 * beforeAnswer and afterAnswer run inside the scan job, so they fix the moment at which a failure
 * or a cancel strikes. The frame is a strict mock, so a signal that a test did not expect fails
 * it. IdleScan is built directly, without a channel request, to look at the parsed request.
 */
#include "dtmbaselibrary/communication/JobScanBase.h"

#include "tests/dtmbaselibrary/communication/OwningDtm.h"
#include "tests/dtmbaselibrary/communication/ScriptedHandler.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using testing::_;
using testing::ElementsAre;
using testing::Eq;

class ScanJob : public testing::Test {
protected:
    // Stop waits for the scan and its answer.
    void Scan(const std::wstring& request = {})
    {
        // Tests call Scan in loops, so each call starts the handler again after the Stop of the
        // previous one.
        handler.Start();
        EXPECT_TRUE(handler.ChannelScanRequest(L"scan", request, nullptr));
        handler.Stop();
        // Checked here and not at the end of the test, so that a missing signal is reported in its
        // own round and the next round can set fresh expectations.
        testing::Mock::VerifyAndClearExpectations(&frame);
    }

    FakeDTMStatus status;
    testing::StrictMock<MockDTMNotification> frame;
    // Declared after status and frame, which it gets by reference: its destructor calls Stop and
    // has to run while both still exist.
    ScriptedHandler handler{status, frame};
};

class IdleScan : public CJobScanBase {
public:
    IdleScan(IJobEnvironment& environment, IDTMNotification& frame, const std::wstring& request)
        : CJobScanBase(environment, frame)
    {
        InitializeBase(L"idle", request, Cancellable::No);
    }

    // Because of Cancellable::No the job turns down a cancel even for its own id while it is
    // executing.
    void DoExecute() override { EXPECT_FALSE(CancelScan(L"idle")); }

    using CJobScanBase::GetAddressRanges;
    using CJobScanBase::GetBusCategory;
    using CJobScanBase::GetScanMode;
};

TEST_F(ScanJob, ReadsItsRequest)
{
    const std::wstring request =
        L"<FDT xmlns='x-schema:FDTScanRequestSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'>"
        L"<ScanRequest fdt:busCategory='bus'><ScanMode scanMode='openGUI'/>"
        L"<BusAddressRange busAddressBegin='1' busAddressEnd='5'/><BusAddressRange busAddressBegin='9'/>"
        L"</ScanRequest></FDT>";
    // A child may write the FDT namespace under any prefix.
    for (const std::wstring& text : {request, RenamePrefix(request, L"fdt", L"f")}) {
        IdleScan scan(handler, frame, text);
        EXPECT_EQ(scan.GetBusCategory(), L"bus");
        EXPECT_EQ(scan.GetScanMode(), AddressScope::OpenGui);
        // The second range has no busAddressEnd, which reads as an empty string and is no error.
        EXPECT_THAT(scan.GetAddressRanges(), ElementsAre(BusAddressRange{L"1", L"5"}, BusAddressRange{L"9", L""}));
    }

    // A range without its begin is an error, though. The request is parsed in the constructor, so
    // building the job is enough to make it throw.
    EXPECT_THAT([&] { IdleScan(handler, frame, L"<BusAddressRange busAddressEnd='5'/>"); },
                ThrowsCode(ErrorCode::InvalidXPath));
    EXPECT_THAT([&] { IdleScan(handler, frame, L"<open"); }, ThrowsCode(ErrorCode::InvalidXmlFormat));
}

TEST_F(ScanJob, AFailureIsAnErrorMessageAndAnEmptyResult)
{
    // Pairs of request and expected result: an empty request gets a TopologyScan without content,
    // while the Scan request gets an empty string.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"", L"<?xml version='1.0' ?><TopologyScan xmlns='x-schema:DTMTopologyScanSchema.xml'/>"},
        {L"<Scan scanMode='allAddresses'/>", L""},
    };
    // Throws before the job posts its own answer, so the response expected below can only come
    // from the failure handling.
    handler.beforeAnswer.Set(
        [](const std::wstring&) { throw CBaseException("Device", ErrorCode::FdtCommunicationError, L"<FDT/>"); });
    for (const auto& [request, result] : cases) {
        const testing::InSequence inOrder;
        EXPECT_CALL(frame, SignalError(Eq(L"Channel scan operation failed")));
        EXPECT_CALL(frame, SignalScanResponse(Eq(L"scan"), result));
        Scan(request);
    }
}

TEST_F(ScanJob, ACancelledScanStaysSilentEvenWhenItFails)
{
    for (const bool fails : {false, true}) {
        // The cancel succeeds while the job is executing. Afterwards the job still posts its
        // answer or throws, and the strict frame fails the test if either gets through.
        handler.beforeAnswer.Set([&](const std::wstring&) {
            EXPECT_TRUE(handler.CancelAction(L"scan", nullptr));
            if (fails)
                throw std::runtime_error("no bus");
        });
        Scan();
        // Once the scan is over, its id no longer names anything that could be cancelled.
        EXPECT_FALSE(handler.CancelAction(L"scan", nullptr));
    }
}

TEST_F(ScanJob, OnlyTheCurrentScanCanBeCancelledAndOnlyBeforeItsAnswer)
{
    // Runs one scan with the given scripts and expects its regular result, which shows that a
    // rejected cancel leaves the answer alone. An empty script is skipped.
    const auto expectNotCancelled = [this](const ScriptedHandler::Script& before,
                                           const ScriptedHandler::Script& after) {
        handler.beforeAnswer.Set(before);
        handler.afterAnswer.Set(after);
        EXPECT_CALL(frame, SignalScanResponse(_, Eq(ScriptedHandler::ScanResult)));
        Scan();
    };
    const auto cancel = [this](const std::wstring&) { EXPECT_FALSE(handler.CancelAction(L"scan", nullptr)); };

    // The id is compared with regard to case, so "SCAN" does not match "scan".
    expectNotCancelled([this](const std::wstring&) { EXPECT_FALSE(handler.CancelAction(L"SCAN", nullptr)); }, {});
    expectNotCancelled({}, cancel);
    expectNotCancelled(
        [&](const std::wstring&) {
            // A second scan executed inside the running one takes its place as the current scan.
            // From then on "scan" can't be cancelled, although its answer is still to come and
            // does arrive.
            IdleScan(handler, frame, {}).Execute();
            cancel({});
        },
        {});
}

} // namespace
