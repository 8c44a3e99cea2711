/*
 * Checks which frame calls an extender allows in which state, and whether it filters documents,
 * for both frame versions. The table is indexed by number in both directions: the row is the value
 * of FrameCall and the column the value of DtmState, so a reordering of either enumeration shows
 * up as a mismatch. One FakeDTMStatus is shared between the test and the extender.
 */
#include "dtmbaselibrary/documents/FdtVersionExtender.h"

#include "tests/support/contracts/FakeDTMStatus.h"

#include <gtest/gtest.h>

namespace {

// One row for each frame call and one column for each state, both by number.
const std::pair<std::string, std::wstring> AllowedByFdt121[] = {
    {"..xxxxxxx.x.", L"IFdtContainer::GetXMLSchemaPath"},
    {"....xxxxx.x.", L"IFdtContainer::LockDataSet"},
    {"....xxxxx.x.", L"IFdtContainer::SaveRequest"},
    {"....xxxxx.xx", L"IFdtContainer::UnlockDataSet"},
    {"....xxxxx.x.", L"IDtmEvents::OnApplicationClosed"},
    {".......x....", L"IDtmEvents::OnDownloadFinished"},
    {"..xxxxxxx.x.", L"IDtmEvents::OnErrorMessage"},
    {"....xxxxx.x.", L"IDtmEvents::OnFunctionChanged"},
    {"....xxxxx.x.", L"IDtmEvents::OnChannelFunctionChanged"},
    {"....xxxxx.x.", L"IDtmEvents::OnInvokedFunctionFinished"},
    {".....xxxx.x.", L"IDtmEvents::OnNavigation"},
    {"......xxx.x.", L"IDtmEvents::OnOnlineStateChanged"},
    {"....xxxxx.x.", L"IDtmEvents::OnParameterChanged"},
    {"...........x", L"IDtmEvents::OnPreparedToRelease"},
    {"......xxx.x.", L"IDtmEvents::OnPreparedToReleaseCommunication"},
    {"....xxxxx.x.", L"IDtmEvents::OnPrint"},
    {".....xxxx.x.", L"IDtmEvents::OnProgress"},
    {".......x....", L"IDtmEvents::OnScanResponse"},
    {".......x....", L"IDtmEvents::OnUploadFinished"},
    {".....xxxx.x.", L"IDtmAuditTrailEvents"},
    {"....xxxxx.x.", L"IFdtActiveX"},
    {"....xxxxx.x.", L"IFdtActiveX2"},
    {"..x.xxxxx.x.", L"IFdtBulkData"},
    {"....xxxxx.x.", L"IFdtDialog"},
    {".....xxxx.x.", L"IFdtTopology"},
    {".....xxxx.x.", L"IDtmSingleDeviceDataAccessEvents::OnItemListResponse"},
    {".....xxxx.x.", L"IDtmSingleDeviceDataAccessEvents::OnDeviceItemListChanged"},
    {".......xx.x.", L"IDtmSingleDeviceDataAccessEvents::OnReadResponse"},
    {".......xx.x.", L"IDtmSingleDeviceDataAccessEvents::OnWriteResponse"},
    {".....xxxx.x.", L"IDtmSingleInstanceDataAccessEvents"},
};

// The extender must have been made from this same status. The state changes after that, so the row
// comes out right only if the extender asks for the state on each call.
std::string StatesThatAllow(FrameCall call, const CFdtVersionExtenderBase& extender, FakeDTMStatus& status)
{
    std::string row;
    // Zombie has to be the highest state. The loop then gives 12 characters, as many as a row of
    // the table has.
    for (int state = 0; state <= static_cast<int>(DtmState::Zombie); ++state) {
        status.state = static_cast<DtmState>(state);
        row += extender.IsFrameCallAllowed(call) ? 'x' : '.';
    }
    return row;
}

TEST(FdtVersionExtender, OnlyAnFdt121FrameRestrictsCallsByState)
{
    FakeDTMStatus status;
    int number = 0;
    for (const auto& [states, name] : AllowedByFdt121) {
        SCOPED_TRACE(number);
        // The trace above shows the number before it is raised here. After the loop it is one past
        // the last row.
        const auto call = static_cast<FrameCall>(number++);
        EXPECT_EQ(CFdtVersionExtenderBase::GetConditionName(call), name);
        EXPECT_EQ(StatesThatAllow(call, CFdtVersionExtender_1_2_1(status), status), states);
        EXPECT_EQ(StatesThatAllow(call, CFdtVersionExtender_1_2(status), status), "xxxxxxxxxxxx");
    }

    const auto unknown = static_cast<FrameCall>(number);
    EXPECT_EQ(CFdtVersionExtenderBase::GetConditionName(unknown), L"? Unknown Condition ?");
    // An unknown call is refused in all states by the 1.2.1 extender.
    EXPECT_EQ(StatesThatAllow(unknown, CFdtVersionExtender_1_2_1(status), status), "............");
}

TEST(FdtVersionExtender, OnlyAnFdt12FrameGetsFilteredDocuments)
{
    FakeDTMStatus status;
    // The double blank would be lost if the text were parsed and written again, so the 1.2.1 case
    // shows that it passes through untouched.
    const std::wstring text = L"<FDT  defaultFunctionId='1' />";
    EXPECT_EQ(CFdtVersionExtender_1_2_1(status).GetTagFilter().FilterFunctionsDocument(text), text);
    EXPECT_EQ(CFdtVersionExtender_1_2(status).GetTagFilter().FilterFunctionsDocument(text).find(L"default"), text.npos);
}

} // namespace
