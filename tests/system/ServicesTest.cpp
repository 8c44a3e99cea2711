#include "platform/com/Dispatch.h"
#include "platform/idl/TypeLibraries.h"
#include "testbench/child/ChildDtm.h"
#include "tests/system/TestDeviceFixture.h"

using namespace testbench;
using namespace testbench::test_device;
using namespace testing;

namespace {

constexpr HRESULT InvalidIndex = 0x80040201;
constexpr HRESULT NotInitialized = 0x80040210;
constexpr HRESULT StandardException = 0x80040226;
constexpr HRESULT ProtocolNotSupported = 0x8004022D;

// A user interface that records what it is told.
class View : public com::ComObject<com::Dual<IDtmActiveXControl, FdtLibrary, IDispatch>,
                                   com::Dual<IUpdateUI, CompanionLibrary>> {
public:
    STDMETHODIMP Init(BSTR, BSTR, IUnknown*, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP PrepareToRelease(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP UpdateUI(long, VARIANT value) override
    {
        updates.push_back(com::ToString(value));
        return S_OK;
    }

    std::vector<std::wstring> updates;
};

class Services : public TestDeviceFixture {
protected:
    bool Register(VARIANT_BOOL lock)
    {
        return Ask(Object(), &IDTMBaseServices::RegisterActiveXControl, L"View", L"view-1", view.Get(), lock);
    }
    bool Unregister(VARIANT_BOOL unlock)
    {
        return Ask(Object(), &IDTMBaseServices::UnregisterActiveXControl, L"view-1", unlock);
    }

    const com::Ptr<View> view = com::Make<View>();
};

TEST_F(Services, OnlyANewLanguageReachesTheDeviceAndTheFrame)
{
    Start();
    EXPECT_EQ(dtm.Item(LanguageItem), L"1033");

    EXPECT_TRUE(dtm.SetLanguage(1033));
    EXPECT_EQ(frame.Count(Call::OnFunctionChanged), 0U);
    EXPECT_TRUE(dtm.SetLanguage(1031));
    EXPECT_TRUE(dtm.SetLanguage(1031));

    EXPECT_EQ(frame.Count(Call::OnFunctionChanged), 1U);
    EXPECT_EQ(AskText(Object(), &IDTMBaseServices::GetText, LanguageItem), L"1031");
}

TEST_F(Services, AViewIsNamedAndACommandIsInvokedButNotTheOtherWayRound)
{
    Start();
    dtm.Functions();

    EXPECT_EQ(dtm.ViewProgId(ViewFunction), ProgId);
    EXPECT_EQ(L"{" + AskText(Object(), &IDtmActiveXInformation::GetActiveXGuid, FunctionCallDocument(ViewFunction)) +
                  L"}",
              TestDeviceModule.classId);
    EXPECT_TRUE(dtm.InvokeFunction(L"job-1", CommandFunction));
    EXPECT_THAT(frame.Calls(Call::OnInvokedFunctionFinished),
                ElementsAre(Field(&FrameCall::arguments, ElementsAre(L"job-1", L"true"))));

    EXPECT_EQ(dtm.ViewProgId(CommandFunction), L"");
    EXPECT_FALSE(dtm.InvokeFunction(L"job-2", ViewFunction));
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("Function not found"), HasSubstr("1 (is user interface!)")));
}

TEST_F(Services, TextsOfTheFrameReachTheDevice)
{
    Start();

    EXPECT_TRUE(Ask(Object(), &IDtm2::SetSystemGuiLabel, L"Line 4"));
    dtm.As<IFdtEvents>()->OnChildParameterChanged(com::Bstr(L"child-7"));

    EXPECT_EQ(dtm.Item(SystemGuiLabelItem), L"Line 4");
    EXPECT_EQ(dtm.Item(ChangedChildItem), L"child-7");
    EXPECT_EQ(AskText(Object(), &IDTMBaseServices::GetVersionInfo), L"1.0.2.3");
}

TEST_F(Services, AFailureIsAComErrorWithItsDescription)
{
    const auto services = dtm.As<IDTMBaseServices>();
    com::Bstr text;
    EXPECT_EQ(services->GetDTMInfo(text.Put()), NotInitialized);
    EXPECT_STREQ(text, L"<DTMInfo/>");

    dtm.SetItem(ThrowItem, L"GetItem");
    com::Variant value(7L);
    com::Ptr<IErrorInfo> error;
    log.Take();
    EXPECT_EQ(services->GetItem(com::Bstr(L"any"), &value), StandardException);
    ASSERT_EQ(GetErrorInfo(0, error.GetAddressOf()), S_OK);
    error->GetDescription(text.Put());
    EXPECT_THAT(com::ToString(text), StartsWith(L"Catched standard C++ exception"));
    EXPECT_EQ(value.lVal, 7);
    EXPECT_THAT(log.TakeErrors(), OneRecordWith("planted fault"));
}

TEST_F(Services, AViewLocksOnlyForVariantTrueAndKeepsTheDtmFromBeingDeleted)
{
    Start();
    EXPECT_TRUE(Register(1));
    EXPECT_TRUE(Unregister(1));
    EXPECT_EQ(frame.Count(Call::LockDataSet), 0U);
    EXPECT_TRUE(Register(VARIANT_TRUE));
    EXPECT_TRUE(Unregister(VARIANT_TRUE));
    EXPECT_EQ(frame.Count(Call::UnlockDataSet), 1U);

    frame.Refuse(Call::LockDataSet);
    EXPECT_FALSE(Register(VARIANT_TRUE));
    EXPECT_FALSE(dtm.PrepareToDelete());
    EXPECT_THAT(log.TakeErrors(), Contains(HasSubstr("DTM has open view(s)")));
}

TEST_F(Services, AViewHearsOfChangesAndIsClosedThroughTheFrame)
{
    Start();
    Register(VARIANT_FALSE);

    Ask(Object(), &IDtm::PrivateDialogEnabled, VARIANT_BOOL{1});
    Ask(Object(), &IDtm::PrivateDialogEnabled, VARIANT_FALSE);
    Ask(Object(), &IDtm::PrivateDialogEnabled, VARIANT_TRUE);
    ASSERT_TRUE(PumpUntil([&] { return !view->updates.empty(); }));
    EXPECT_EQ(dtm.As<IDTMBaseServices>()->CloseRequest(com::Bstr(L"view-1")), S_OK);

    EXPECT_TRUE(frame.WaitFor(Call::CloseActiveXControlRequest, L"view-1"));
    EXPECT_THAT(view->updates, ElementsAre(L"<DTMInfo isPrivateDialogEnabled='1' />"));
}

// Its pages work again once a reload has taken the DTM back from the release that closed them.
TEST_F(Services, AViewOfADtmTakenBackFromItsReleaseHearsOfChanges)
{
    Start();
    const Bytes saved = dtm.Save();
    ASSERT_TRUE(dtm.PrepareToRelease());
    ASSERT_EQ(dtm.Load(saved), S_OK);
    ASSERT_TRUE(dtm.Environment());
    ASSERT_TRUE(dtm.Config());

    EXPECT_TRUE(Register(VARIANT_FALSE));
    Ask(Object(), &IDtm::PrivateDialogEnabled, VARIANT_TRUE);

    EXPECT_TRUE(PumpUntil([&] { return !view->updates.empty(); }));
    EXPECT_EQ(frame.Count(Call::OnPreparedToRelease), 0U);
}

TEST_F(Services, TheDtmIsReleasedWhileItsThreadsAreCallingIn)
{
    Start();
    Register(VARIANT_FALSE);
    Ask(Object(), &IDtm::PrivateDialogEnabled, VARIANT_TRUE);
    dtm.As<IDTMBaseServices>()->CloseRequest(com::Bstr(L"view-1"));
    Sleep(100); // without a message loop, both threads get as far as waiting for this one

    dtm.Close();

    EXPECT_TRUE(PumpUntil([&] { return ReferenceCount(*static_cast<IUpdateUI*>(view.Get())) == 1; }));
}

TEST_F(Services, TheLinkedDtmListReadsAndAddressesTheChildren)
{
    Start();
    const auto list = dtm.As<ILinkedDTMList>();
    const com::Bstr path(AskText(dtm.Channel(1).Get(), &IFdtChannel::GetChannelPath));
    ChildDtm child(frame, {.address = 3, .tag = L"TT-7", .name = L"Thermometer"});
    frame.Project().Link(com::ToString(path), child.SystemTag());
    com::Bstr text;
    long count = 0;

    EXPECT_EQ(list->Refresh(path, com::Bstr(HartProtocolId)), S_OK);
    EXPECT_EQ(list->GetCount(&count), S_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(AskText(Object(), &ILinkedDTMList::GetTag, 0L), L"TT-7");
    EXPECT_EQ(AskText(Object(), &ILinkedDTMList::GetName, 0L), L"Thermometer");
    std::wstring bus = AskText(Object(), &ILinkedDTMList::GetBusInformation, 0L);
    bus.at(bus.find(L'3')) = L'9';
    EXPECT_EQ(list->SetBusInformation(0, com::Bstr(bus)), S_OK);
    EXPECT_EQ(ValueOf(child.Parameters(), L"//@slaveAddress"), L"9");
    EXPECT_EQ(frame.Project().LentCount(), 0U);

    EXPECT_EQ(list->GetName(-1, text.Put()), InvalidIndex);
    EXPECT_EQ(list->Clear(), S_OK);
    EXPECT_EQ(list->GetTag(0, text.Put()), InvalidIndex);
    EXPECT_EQ(list->Refresh(path, com::Bstr(L"unknown")), ProtocolNotSupported);
}

} // namespace
