#include "tests/system/TestDeviceFixture.h"

using namespace testbench;
using namespace testing;

namespace {

constexpr HRESULT NotInitialized = 0x80040210;

// One method that has a result.
struct Method {
    const char* name;
    std::function<HRESULT(IUnknown*)> callWithoutResult;
    // Also expects the result to come back false, empty or zero.
    std::function<HRESULT(IUnknown*)> callExpectingRefusal;
    HRESULT afterTermination;
};

void ExpectRefusal(BSTR text)
{
    ASSERT_NE(text, nullptr);
    EXPECT_THAT(com::ToString(text), AnyOf(L"", L"<DTMInfo/>"));
    SysFreeString(text);
}

template <class Result>
void ExpectRefusal(const Result& result)
{
    const auto bytes = std::as_bytes(std::span(&result, 1));
    EXPECT_THAT(std::vector(bytes.begin(), bytes.end()), Each(std::byte{0}));
}

// Every argument is null or zero. The object is asked for the method's own interface unless another is given.
template <class Asked = void, class Interface, class... Parameters>
Method Of(const char* name, HRESULT (STDMETHODCALLTYPE Interface::*method)(Parameters...),
          HRESULT afterTermination = S_OK)
{
    using Face = std::conditional_t<std::is_void_v<Asked>, Interface, Asked>;
    using Arguments = std::tuple<Parameters...>;
    constexpr size_t Last = sizeof...(Parameters) - 1;
    using Result = std::remove_pointer_t<std::tuple_element_t<Last, Arguments>>;

    const auto call = [method](IUnknown* object, Result* result) {
        Arguments arguments{};
        std::get<Last>(arguments) = result;
        return std::apply(method, std::tuple_cat(std::tuple(Require<Face>(object).Get()), arguments));
    };
    const auto callExpectingRefusal = [call](IUnknown* object) {
        Result result{};
        // A result of plain data is cleared whatever the caller left in it. A text or a variant must come in empty.
        if constexpr (!std::is_same_v<Result, BSTR> && !std::is_same_v<Result, VARIANT>)
            std::ranges::fill(std::as_writable_bytes(std::span(&result, 1)), std::byte{0xA5});
        const HRESULT outcome = call(object, &result);
        ExpectRefusal(result);
        return outcome;
    };
    return {name, [call](IUnknown* object) { return call(object, nullptr); }, callExpectingRefusal, afterTermination};
}

std::vector<Method> MethodsWithResult()
{
    return {
        Of("Environment", &IDtm::Environment),
        Of("InitNew", &IDtm::InitNew),
        Of("Config", &IDtm::Config),
        Of("SetCommunication", &IDtm::SetCommunication),
        Of("PrepareToRelease", &IDtm::PrepareToRelease),
        Of("PrepareToReleaseCommunication", &IDtm::PrepareToReleaseCommunication),
        Of("ReleaseCommunication", &IDtm::ReleaseCommunication),
        Of("PrepareToDelete", &IDtm::PrepareToDelete),
        Of("SetLanguage", &IDtm::SetLanguage),
        Of("GetFunctions", &IDtm::GetFunctions),
        Of("InvokeFunctionRequest", &IDtm::InvokeFunctionRequest),
        Of("PrivateDialogEnabled", &IDtm::PrivateDialogEnabled),
        Of("Environment2", &IDtm2::Environment2),
        Of("SetSystemGuiLabel", &IDtm2::SetSystemGuiLabel),
        Of("GetActiveXGuid", &IDtmActiveXInformation::GetActiveXGuid),
        Of("GetActiveXProgId", &IDtmActiveXInformation::GetActiveXProgId),
        Of("GetInformation", &IDtmInformation::GetInformation),
        Of("GetDeviceIdentificationInformation", &IDtmInformation2::GetDeviceIdentificationInformation),
        Of("GetParameters", &IDtmParameter::GetParameters, NotInitialized),
        Of("SetParameters", &IDtmParameter::SetParameters),
        Of("GetChannels", &IDtmChannel::GetChannels),
        Of("OnUnlockDataSet", &IFdtEvents::OnUnlockDataSet),
        Of<IPersistStreamInit>("GetClassID", &IPersistStreamInit::GetClassID, E_FAIL),
        Of("GetSizeMax", &IPersistStreamInit::GetSizeMax, E_FAIL),
        Of("LockDataSet", &IDTMBaseServices::LockDataSet),
        Of("UnlockDataSet", &IDTMBaseServices::UnlockDataSet),
        Of("RegisterActiveXControl", &IDTMBaseServices::RegisterActiveXControl),
        Of("UnregisterActiveXControl", &IDTMBaseServices::UnregisterActiveXControl),
        Of("GetText", &IDTMBaseServices::GetText, NotInitialized),
        Of("GetVersionInfo", &IDTMBaseServices::GetVersionInfo, NotInitialized),
        Of("GetDTMInfo", &IDTMBaseServices::GetDTMInfo, NotInitialized),
        Of("GetItem", &IDTMBaseServices::GetItem, NotInitialized),
        Of("SetItem", &IDTMBaseServices::SetItem, NotInitialized),
        Of("GetTag", &ILinkedDTMList::GetTag, NotInitialized),
        Of("GetName", &ILinkedDTMList::GetName, NotInitialized),
        Of("GetBusInformation", &ILinkedDTMList::GetBusInformation, NotInitialized),
        Of("GetCount", &ILinkedDTMList::GetCount, NotInitialized),
    };
}

using RefusedCall = TestDeviceFixture;

TEST_F(RefusedCall, ANullResultPointerGivesEPointerAndDoesNothing)
{
    Start();

    for (const Method& method : MethodsWithResult())
        EXPECT_EQ(method.callWithoutResult(Object()), E_POINTER) << method.name;

    EXPECT_THAT(log.TakeErrors(), IsEmpty());
    EXPECT_THAT(frame.Calls(), IsEmpty());
    EXPECT_EQ(dtm.State(), L"Configured");
}

TEST_F(RefusedCall, ANullStreamFails)
{
    EXPECT_EQ(dtm.As<IPersistStreamInit>()->Load(nullptr), E_FAIL);
    Start();
    EXPECT_EQ(dtm.As<IPersistStreamInit>()->Save(nullptr, TRUE), E_FAIL);
}

TEST_F(RefusedCall, ATerminatedDtmGivesEachMethodsFailureResult)
{
    dtm.StartNew();
    const Bytes saved = dtm.Save(false);
    dtm.PrepareToRelease();
    ASSERT_TRUE(dtm.WaitUntilPreparedToRelease());
    frame.ClearCalls();
    log.Take();

    for (const Method& method : MethodsWithResult()) {
        SCOPED_TRACE(method.name);
        EXPECT_EQ(method.callExpectingRefusal(Object()), method.afterTermination);
        EXPECT_THAT(log.TakeErrors(), OneRecordWith("Class is not initialized"));
    }
    EXPECT_EQ(dtm.InitNewDataSet(), E_FAIL);
    EXPECT_EQ(dtm.Load(saved), E_FAIL);
    EXPECT_FALSE(dtm.IsDirty());
    EXPECT_EQ(dtm.As<IDTMBaseServices>()->CloseRequest(nullptr), S_OK);
    EXPECT_EQ(dtm.As<IFdtEvents>()->OnLockDataSet(nullptr, nullptr), S_OK);
    EXPECT_EQ(dtm.As<ILinkedDTMList>()->Refresh(nullptr, nullptr), NotInitialized);
    EXPECT_THAT(frame.Calls(), IsEmpty());
}

} // namespace
