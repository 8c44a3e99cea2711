/*
 * Tests CFunctionManager, which lists a DTM's functions as an XML document for the frame and runs
 * those that the frame calls by id. Status, notifications, device and frame are doubles, while the
 * CUIManager is real. GetXML does more than read: it settles which functions count as enabled, and
 * ExecuteFunction accepts only what the document showed that way. That is why several tests call
 * Enabled() and discard its result before they execute. The end of a function goes out through
 * SignalFunctionFinished, sent by the manager or by the command, unless the device has said that
 * it finishes later.
 */
#include "dtmbaselibrary/core/FunctionManager.h"

#include "dtmbaselibrary/contracts/IDTMBaseCallback.h"
#include "dtmbaselibrary/core/UIManager.h"
#include "dtmbaselibrary/foundation/LanguageSupport.h"
#include "tests/dtmbaselibrary/core/RecordingControl.h"
#include "tests/support/contracts/FakeDTMStatus.h"
#include "tests/support/contracts/MockContainerServices.h"
#include "tests/support/contracts/MockDTMNotification.h"
#include "tests/support/foundation/Matchers.h"
#include "tests/support/foundation/TempFolder.h"

using namespace testing;

namespace {

std::wstring OperationState(const std::wstring& phase = L"runtime")
{
    // The namespace matters: the manager refuses the same element without it.
    return L"<FDT xmlns='x-schema:FDTOperationPhaseSchema.xml' operationPhase='" + phase + L"'/>";
}

// A frame is free to choose its own prefix.
std::wstring Call(const std::wstring& id)
{
    return L"<FDT xmlns='x-schema:DTMFunctionCallSchema.xml' xmlns:f='x-schema:DTMFunctionsSchema.xml'>"
           L"<FDTFunctionCall f:functionId='" +
           id + L"'/></FDT>";
}

class MockDevice : public IDTMBaseCallback {
public:
    MOCK_METHOD(void, Callback_GetFunctions, (const xml::Document&, OperationPhase), (override));
    MOCK_METHOD(FunctionAnswer, Callback_InvokeFunction, (long, const std::wstring&), (override));
};

class Command : public CFunctionBase, public IFunctionCommand {
public:
    using CFunctionBase::CFunctionBase;

    // Ends up as the fdt:name of the function's entry, in place of the empty one in the template.
    std::optional<std::wstring> GetName() const override { return L"command"; }
    // Reports the end itself; the device isn't asked to invoke a function that has a command.
    void Execute(const std::wstring& invokeId, IDTMNotification* notification) override
    {
        notification->SignalFunctionFinished(invokeId, true);
    }
};

class FunctionManager : public Test {
protected:
    void SetUp() override
    {
        // Both managers share notification, so a control that opens and a function that ends
        // report to the same strict mock.
        uiManager.Initialize(frame, notification);
        manager.Initialize(status, notification, uiManager, device);
    }
    void TearDown() override
    {
        uiManager.Terminate();
        // The texts are shared between tests and would otherwise change the labels of the next
        // one.
        GetLanguageSupport().Clear();
    }

    void AddView(long id, const std::wstring& progId = L"Our.View")
    {
        manager.AddStandardFunction(id, ApplicationId::OfflineParameterize, progId, Availability::Always,
                                    Printable::No);
    }
    void AddPlain(long id, Availability availability = Availability::Always)
    {
        manager.AddFunction(id, L"", availability, Printable::No);
    }
    // Returns one value per function in the order of the document. The call also counts as the
    // frame's look at the functions, on which ExecuteFunction and checked function calls depend.
    std::vector<std::wstring> Enabled() { return ValuesAt(manager.GetXML(OperationState()), L"//@enabled"); }

    FakeDTMStatus status;
    // Strict, so a notification that a test doesn't expect fails it; several tests prove silence
    // this way.
    StrictMock<MockDTMNotification> notification;
    std::shared_ptr<MockContainerServices> frame = std::make_shared<NiceMock<MockContainerServices>>();
    NiceMock<MockDevice> device;
    CUIManager uiManager;
    CFunctionManager manager;
};

TEST_F(FunctionManager, ListsEachKindOfFunction)
{
    // Replaces the label that equals the key. Reset has no text and appears as it is.
    GetLanguageSupport().AddText(L"TREND", L"Trend & more");
    AddView(1);
    // A negative id is written unchanged. A function with a control gets hasGUI 1 and a resizable
    // mark, the plain one below gets hasGUI 0 and no such mark.
    manager.AddActiveXFunction(-2, L"TREND", L"Our.Trend", Availability::Always, Printable::Yes);
    manager.AddFunction(3, L"Reset", Availability::Always, Printable::No);
    EXPECT_THAT(manager.GetXML(OperationState()), IsSameXml(LR"(
        <FDT xmlns='x-schema:DTMFunctionsSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'
             xmlns:appId='x-schema:FDTApplicationIdSchema.xml'><Functions label='---' fdt:name='' help=''>
          <StandardFunction fdt:name='1' help='' printableStandardFunction='0' functionId='1'>
            <Status toggle='0' checked='0' hidden='0' enabled='1' separator='0'/>
            <appId:ApplicationId applicationId='fdtOfflineParameterize'/>
          </StandardFunction>
          <Function fdt:name='-2' help='' printable='1' label='Trend &amp; more' hasGUI='1' resizable='1' functionId='-2'>
            <Status toggle='0' checked='0' hidden='0' enabled='1' separator='0'/>
          </Function>
          <Function fdt:name='3' help='' printable='0' label='Reset' hasGUI='0' functionId='3'>
            <Status toggle='0' checked='0' hidden='0' enabled='1' separator='0'/>
          </Function>
        </Functions></FDT>)"));
}

TEST_F(FunctionManager, EnablesFunctionsByTheStateOfTheDtm)
{
    AddPlain(1, Availability::WhileCommunicating);
    AddPlain(2, Availability::WhileNotCommunicating);
    AddPlain(3, Availability::Always);
    EXPECT_THAT(Enabled(), ElementsAre(L"0", L"1", L"1"));
    // The state is read anew for each document, so the functions needn't be added again.
    // CommunicationSet already counts as communicating, which turns 0, 1, 1 into 1, 0, 1.
    status.state = DtmState::CommunicationSet;
    EXPECT_THAT(Enabled(), ElementsAre(L"1", L"0", L"1"));
}

TEST_F(FunctionManager, DisablesAUserInterfaceWhileItIsOpen)
{
    AddView(1);
    AddView(2);
    // Opening and closing a control may send these; without this permission the strict mock would
    // fail the test.
    EXPECT_CALL(notification, SignalFunctionChanged).Times(AnyNumber());
    EXPECT_CALL(notification, SingalApplicationClosed).Times(AnyNumber());
    // The name joins the ProgID Our.View and the id 1. Both views share the ProgID, so it is the
    // id that decides which one is disabled. The control is removed by its invoke id below.
    uiManager.RegisterControl(L"Our.View.1=FunctionId", L"invoke", com::Make<RecordingControl>().Get());
    EXPECT_THAT(Enabled(), ElementsAre(L"0", L"1"));
    uiManager.UnregisterControl(L"invoke");
    EXPECT_THAT(Enabled(), ElementsAre(L"1", L"1"));
}

TEST_F(FunctionManager, TheDeviceHasTheLastWordOnTheDocument)
{
    AddPlain(1);
    // The callback changes the document in place, since const covers the document object and not
    // the nodes that Select finds. Availability::Always would give 1, so the 0 proves that the
    // device's change is kept.
    EXPECT_CALL(device, Callback_GetFunctions(_, OperationPhase::Runtime))
        .WillOnce(
            [](const xml::Document& functions, OperationPhase) { functions.Select(L"//@enabled").SetValue(L"0"); });
    EXPECT_THAT(Enabled(), ElementsAre(L"0"));
}

TEST_F(FunctionManager, AnswersForAnUnknownPhaseButNotForAnotherDocument)
{
    // An unknown phase in the right kind of document is a valid answer, not an error.
    EXPECT_EQ(CFunctionManager::GetOperationPhase(OperationState(L"holiday")), OperationPhase::NotSupported);
    for (const wchar_t* text : {L"", L"<FDT operationPhase='runtime'/>"})
        EXPECT_THAT([&] { manager.GetXML(text); }, ThrowsCode(ErrorCode::InvalidXmlFormat));
    EXPECT_THAT([] { CFunctionManager().GetXML(OperationState()); }, ThrowsCode(ErrorCode::NotInitialized));
}

TEST_F(FunctionManager, NamesItselfOnceInTheTraceOfItsOwnError)
{
    // The manager's own error already carries its location, which must not be added a second time
    // on the way out.
    EXPECT_THAT([] { CFunctionManager().GetXML(OperationState()); },
                ThrowsWithTrace(ElementsAre(L"CFunctionManagerImpl::GetXML")));

    AddPlain(7);
    // Without this look at the document, function 7 would be refused before the device is asked.
    Enabled();
    EXPECT_CALL(device, Callback_InvokeFunction).WillOnce(Throw(CBaseException("Device", ErrorCode::Timeout)));
    EXPECT_CALL(notification, SignalFunctionFinished(Eq(L"invoke"), false));
    // The device's error passes through with its own location last and the manager's put in front.
    // The frame still hears that the function has ended without success.
    EXPECT_THAT([&] { manager.ExecuteFunction(L"invoke", Call(L"7")); },
                ThrowsWithTrace(ElementsAre(L"CFunctionManagerImpl::ExecuteFunction", L"Device")));
}

TEST_F(FunctionManager, InvokesOnlyAPlainFunctionThatTheFrameSawEnabled)
{
    AddView(1);
    AddPlain(2, Availability::WhileCommunicating);
    // Function 2 is listed as disabled here, because the DTM isn't communicating yet, and function
    // 3 is added too late for this document. Online would enable function 2, but a call is judged
    // by what the frame saw.
    Enabled();
    AddPlain(3);
    status.state = DtmState::Online;

    const struct {
        // A call document without a function element reads as id 0, which is then not found, while
        // an id that isn't a number fails with another code.
        std::wstring call;
        ErrorCode code;
        Matcher<const std::wstring&> details;
    } cases[] = {
        {Call(L"1"), ErrorCode::FunctionNotFound, Eq(L"1 (is user interface!)")},
        {Call(L"2"), ErrorCode::FunctionNotFound, Eq(L"2")},
        {Call(L"3"), ErrorCode::FunctionNotFound, Eq(L"3")},
        {Call(L"4"), ErrorCode::FunctionNotFound, Eq(L"4")},
        {L"<FDT xmlns='x-schema:DTMFunctionCallSchema.xml'/>", ErrorCode::FunctionNotFound, Eq(L"0")},
        {Call(L"two"), ErrorCode::ComException, _},
        {OperationState(), ErrorCode::InvalidXmlFormat, _},
    };
    EXPECT_CALL(device, Callback_InvokeFunction).Times(0);
    // A refused call also sends no SignalFunctionFinished, because the strict mock has no
    // expectation for one.
    for (const auto& refused : cases)
        EXPECT_THAT([&] { manager.ExecuteFunction(L"invoke", refused.call); },
                    ThrowsCode(refused.code, refused.details));
}

TEST_F(FunctionManager, ReportsTheEndOfAFunctionUnlessTheDeviceWill)
{
    AddPlain(7);
    Enabled();
    EXPECT_CALL(device, Callback_InvokeFunction(7, Eq(L"good"))).WillOnce(Return(FunctionAnswer{.success = true}));
    // A default FunctionAnswer means a function that has already ended without success.
    EXPECT_CALL(device, Callback_InvokeFunction(7, Eq(L"bad"))).WillOnce(Return(FunctionAnswer{}));
    // There is no SignalFunctionFinished expectation for "later": the manager has to leave the end
    // to the device.
    EXPECT_CALL(device, Callback_InvokeFunction(7, Eq(L"later")))
        .WillOnce(Return(FunctionAnswer{.finishesLater = true}));
    EXPECT_CALL(device, Callback_InvokeFunction(7, Eq(L"throws"))).WillOnce(Throw(std::runtime_error("broken")));
    EXPECT_CALL(notification, SignalFunctionFinished(Eq(L"good"), true));
    EXPECT_CALL(notification, SignalFunctionFinished(Eq(L"bad"), false));
    EXPECT_CALL(notification, SignalFunctionFinished(Eq(L"throws"), false));

    for (const wchar_t* invokeId : {L"good", L"bad", L"later"})
        manager.ExecuteFunction(invokeId, Call(L"7"));
    // A foreign exception doesn't leave the frame waiting: the end is reported as failed, and the
    // caller gets a StandardException with the original text.
    EXPECT_THAT([&] { manager.ExecuteFunction(L"throws", Call(L"7")); },
                ThrowsCode(ErrorCode::StandardException, L"broken"));
}

TEST_F(FunctionManager, RunsACommandBehindAnEntryOfTheDevicesOwnDocument)
{
    // The temporary folder lives until the end of this statement, so the file has to be read
    // completely inside LoadTemplateFromFile.
    manager.LoadTemplateFromFile(TempFolder().Write(
        L"functions.xml", "<FDT xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><Function functionId='5' label='{Label}' "
                          "fdt:name=''><Status enabled='0' visible='0' checked='1'/></Function></FDT>"));
    manager.RegisterFunction(std::make_unique<Command>(5));
    // The values are functionId, label, name, enabled, visible and checked. The template has 0, 0
    // and 1 for the last three, and the registered command turns them into 1, 1 and 0. The braces
    // around the label are gone as well.
    EXPECT_THAT(ValuesAt(manager.GetXML(OperationState()), L"//Function//@*"),
                ElementsAre(L"5", L"Label", L"command", L"1", L"1", L"0"));

    EXPECT_CALL(device, Callback_InvokeFunction).Times(0);
    EXPECT_CALL(notification, SignalFunctionFinished(Eq(L"invoke"), true));
    manager.ExecuteFunction(L"invoke", Call(L"5"));
}

TEST_F(FunctionManager, NamesTheControlOfAUserInterface)
{
    // Has to be a class that is registered on the machine, because its class id is looked up by
    // ProgID. The id comes back without braces.
    AddView(1, L"Msxml2.DOMDocument.3.0");
    AddView(2, L"Not.Registered");
    AddPlain(3);
    // Naming the ProgID takes neither a lookup nor an earlier document, so an unregistered one is
    // returned as it is.
    EXPECT_EQ(manager.FindActiveXProgId(Call(L"2")), L"Not.Registered");
    EXPECT_EQ(manager.FindActiveXClassId(Call(L"1")), L"F5078F32-C551-11D3-89B9-0000F81FE221");
    EXPECT_THAT([&] { manager.FindActiveXClassId(Call(L"2")); },
                ThrowsCode(ErrorCode::InvalidActiveXProgId, L"Not.Registered"));
    // A plain function and an unknown id get the same answer. The details hold the whole call,
    // unlike those of ExecuteFunction, which start with the id.
    for (const std::wstring& call : {Call(L"3"), Call(L"4")})
        EXPECT_THAT([&] { manager.FindActiveXProgId(call); }, ThrowsCode(ErrorCode::FunctionNotFound, call));
}

TEST_F(FunctionManager, AnIdIsTakenUntilTheManagerIsCleared)
{
    AddView(1, L"First.View");
    // The refused attempt must leave the first entry untouched, which the ProgID below proves.
    EXPECT_THAT([&] { AddView(1, L"Second.View"); }, ThrowsCode(ErrorCode::InvalidKey));
    EXPECT_EQ(manager.FindActiveXProgId(Call(L"1")), L"First.View");
    manager.Clear();
    AddView(1);
    EXPECT_THAT(Enabled(), SizeIs(1));
}

TEST_F(FunctionManager, WritesACallForAFunctionThatPassesTheCheck)
{
    using enum AvailabilityCheck;
    manager.AddStandardFunction(1, ApplicationId::Diagnosis, L"Our.View", Availability::Always, Printable::Yes);
    manager.AddFunction(2, L"", Availability::Always, Printable::Yes);
    AddPlain(3);
    // Off writes the call without looking at availability. On requires a function that a document
    // has already shown as enabled.
    const auto call = [&](long id, AvailabilityCheck check) {
        return manager.GetFunctionCall(id, check, OperationPhase::Service, ApplicationId::Diagnosis);
    };
    // For printing, On asks whether the function is printable; the frame needn't have seen it.
    const auto print = [&](long id, AvailabilityCheck check) {
        return manager.GetPrintFunctionCall(id, check, OperationPhase::NotSupported, ApplicationId::None);
    };

    EXPECT_THAT(call(1, Off), IsSameXml(LR"(
        <FDT xmlns='x-schema:DTMFunctionCallSchema.xml' xmlns:func='x-schema:DTMFunctionsSchema.xml'
             xmlns:appId='x-schema:FDTApplicationIdSchema.xml' xmlns:ops='x-schema:FDTOperationPhaseSchema.xml'>
          <FDTFunctionCall func:functionId='1' ops:operationPhase='service'>
            <appId:ApplicationId applicationId='fdtDiagnosis'/>
          </FDTFunctionCall></FDT>)"));
    // Function 1 is available at any time, but no document has been requested yet.
    EXPECT_THAT([&] { call(1, On); }, ThrowsCode(ErrorCode::FunctionNotFound));
    // ApplicationId::None is still written, as an empty attribute.
    EXPECT_THAT(ValuesAt(print(1, On), L"//@*"), ElementsAre(L"1", L"notSupported", L""));
    EXPECT_NO_THROW(print(2, On));
    EXPECT_NO_THROW(print(3, Off));
    Enabled();
    EXPECT_NO_THROW(call(3, On));
    // Function 3 is listed as enabled by now, so what stops it is Printable::No.
    EXPECT_THAT([&] { print(3, On); }, ThrowsCode(ErrorCode::FunctionNotFound));
}

TEST_F(FunctionManager, AUserInterfaceFunctionAsksTheFrameToOpenIt)
{
    CFunctionActiveX function(12, L"Our.View", uiManager);
    // The first request is granted and later ones are refused; the frame's answer becomes the
    // success value that Execute reports.
    EXPECT_CALL(*frame, OpenActiveXRequest(HasText(L"functionId=\"12\"")))
        .WillOnce(Return(true))
        .WillRepeatedly(Return(false));
    EXPECT_CALL(notification, SignalFunctionFinished(Eq(L"accepted"), true));
    EXPECT_CALL(notification, SignalFunctionFinished(Eq(L"refused"), false));
    function.Execute(L"accepted", &notification);
    function.Execute(L"refused", &notification);
    // Without a notification there is nobody to report to, and Execute has to cope with the null
    // pointer.
    function.Execute(L"unreported", nullptr);
}

} // namespace
