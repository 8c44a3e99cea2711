/*
 * Tests the channel object as the frame sees it: which COM interfaces it offers, when it refuses a
 * call and where it passes a request on. A table lists the methods that the DTM's state governs,
 * and two tests run through all of it, once with the state refusing and once with the DTM gone.
 * The remaining tests follow requests into the job handler and check the path, the list of
 * protocols and the fail-safe data.
 */
#include "dtmbaselibrary/foundation/StringUtilities.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"
#include "testbench/frame/ComCalls.h"
#include "tests/dtmbaselibrary/communication/OwningDtm.h"
#include "tests/support/foundation/LogCapture.h"
#include "tests/support/foundation/Matchers.h"

namespace {

using com::Bstr;
using testbench::Ask;
using testbench::AskText;
using testing::Eq;
using testing::Return;

// The fixture uses it as a strict mock, so a request that the channel should have stopped itself
// shows up as a failure.
class MockJobHandler : public IJobHandlerBase {
public:
    using Text = const std::wstring&;

    MOCK_METHOD(void, AbortAllConnections, (NotifyRequesters), (override));
    MOCK_METHOD(void, OnWayToTheBusChanged, (), (override));
    MOCK_METHOD(bool, ConnectRequest, (IFdtCommunicationEvents*, Text, Text, Text, ChannelContext*), (override));
    MOCK_METHOD(bool, DisconnectRequest, (Text, Text, ChannelContext*), (override));
    MOCK_METHOD(bool, TransactionRequest, (Text, Text, ChannelContext*), (override));
    MOCK_METHOD(bool, SubTopologyScanRequest, (Text, ChannelContext*), (override));
    MOCK_METHOD(bool, ChannelScanRequest, (Text, Text, ChannelContext*), (override));
    MOCK_METHOD(bool, CancelAction, (Text, ChannelContext*), (override));
    MOCK_METHOD(void, Abort, (Text, ChannelContext*), (override));
};

// A method that the DTM's state governs. Those with a result use one of the two pointers.
struct CheckedMethod {
    // The call that the state machine is asked about. Several methods may share one, such as the
    // three under FdtChannel.
    DtmCall call;
    // One signature for all rows: a method takes the arguments it needs and leaves the rest. The
    // lambdas capture nothing, which is what lets them convert to a plain function pointer.
    HRESULT (*invoke)(CChannel& channel, BSTR text, VARIANT_BOOL* flag, BSTR* answer);
    // False for methods without an output pointer; these have nothing to reject when they are
    // called with nulls.
    bool hasResult = true;
};

constexpr CheckedMethod CheckedMethods[] = {
    {DtmCall::FdtChannel, [](auto& c, auto, auto, auto answer) { return c.GetChannelPath(answer); }},
    {DtmCall::FdtChannel, [](auto& c, auto t, auto, auto answer) { return c.GetChannelParameters(t, t, answer); }},
    {DtmCall::FdtChannel, [](auto& c, auto t, auto flag, auto) { return c.SetChannelParameters(t, t, t, flag); }},
    {DtmCall::OnAddChild, [](auto& c, auto t, auto, auto) { return c.OnAddChild(t); }, false},
    {DtmCall::OnRemoveChild, [](auto& c, auto t, auto, auto) { return c.OnRemoveChild(t); }, false},
    {DtmCall::SubTopologyScanRequest, [](auto& c, auto t, auto flag, auto) { return c.ScanRequest(t, flag); }},
    {DtmCall::ValidateAddChild, [](auto& c, auto t, auto flag, auto) { return c.ValidateAddChild(t, flag); }},
    {DtmCall::ValidateRemoveChild, [](auto& c, auto t, auto flag, auto) { return c.ValidateRemoveChild(t, flag); }},
    {DtmCall::Abort, [](auto& c, auto t, auto, auto) { return c.Abort(t); }, false},
    {DtmCall::ConnectRequest, [](auto& c, auto t, auto flag, auto) { return c.ConnectRequest({}, t, t, t, flag); }},
    {DtmCall::DisconnectRequest, [](auto& c, auto t, auto flag, auto) { return c.DisconnectRequest(t, t, flag); }},
    {DtmCall::TransactionRequest, [](auto& c, auto t, auto flag, auto) { return c.TransactionRequest(t, t, flag); }},
    {DtmCall::GetSupportedProtocols, [](auto& c, auto, auto, auto answer) { return c.GetSupportedProtocols(answer); }},
    {DtmCall::FunctionBlockData, [](auto& c, auto t, auto flag, auto) { return c.RequestFunctionBlock(t, flag); }},
    {DtmCall::FunctionBlockData, [](auto& c, auto t, auto, auto answer) { return c.GetFailSafeData(t, answer); }},
    {DtmCall::SetChildrenAddresses,
     [](auto& c, auto t, auto, auto answer) { return c.SetChildrenAddresses(t, answer); }},
    {DtmCall::ChannelScanRequest, [](auto& c, auto t, auto flag, auto) { return c.ScanRequest(t, t, flag); }},
    {DtmCall::ChannelScanCancelAction, [](auto& c, auto t, auto flag, auto) { return c.CancelAction(t, flag); }},
};

class Channel : public testing::Test {
protected:
    // A refusal isn't a failed HRESULT: the method returns S_OK with a false flag or an empty
    // answer, and the reason goes to the log. A null output pointer, in contrast, gives E_POINTER
    // even while the call is refused.
    void ExpectRefusal(const CheckedMethod& method, ErrorCode reason)
    {
        // The trace shows the row's index, worked out from its address, so the method has to be an
        // element of the table and not a copy.
        SCOPED_TRACE(&method - CheckedMethods);
        const LogCapture log;
        VARIANT_BOOL flag = VARIANT_FALSE;
        Bstr answer;
        // Every text argument gets the HART protocol ID, so that a row which takes a protocol
        // isn't refused for an unknown one.
        EXPECT_EQ(method.invoke(*channel.Get(), Bstr(ProtocolId::Hart), &flag, answer.Put()), S_OK);
        EXPECT_EQ(flag, VARIANT_FALSE);
        EXPECT_EQ(com::ToString(answer), L"");
        // Counted before the second call, which may log on its own account.
        EXPECT_EQ(log.Count(LogLevel::Error, CBaseException("", reason).GetDescription()), 1U);
        EXPECT_EQ(method.invoke(*channel.Get(), nullptr, nullptr, nullptr), method.hasResult ? E_POINTER : S_OK);
    }

    std::shared_ptr<OwningDtm> dtm = std::make_shared<OwningDtm>();
    testing::StrictMock<MockJobHandler> handler;
    testing::StrictMock<MockChannelCallback> callback;
    ChannelContext context;
    // Declared after the handler, the callback and the context whose addresses it receives, so it
    // is released before they are destroyed.
    com::Ptr<CChannel> channel = dtm->HartChannel({ChannelFlag::Communication, &handler, &callback, &context});
};

TEST_F(Channel, ItsFlagsDecideItsInterfaces)
{
    // Bit 1 brings both groups of interfaces and bit 2 brings communication alone. Bit 4 by itself
    // brings neither, and 7 sets all three bits.
    const struct {
        long flags;
        bool communicates;
        bool hasSubTopology;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}, {4, false, false}, {7, true, true}};
    for (const auto& [flags, communicates, hasSubTopology] : cases) {
        SCOPED_TRACE(flags);
        channel = dtm->BareChannel({.flags = flags});
        // A successful query hands over a reference, which the smart pointer gives back when the
        // lambda returns.
        const auto offers = [&](const IID& id) {
            com::Ptr<IUnknown> face;
            return SUCCEEDED(channel->QueryInterface(id, reinterpret_cast<void**>(face.GetAddressOf())));
        };
        for (const IID& id : {IID_IDispatch, __uuidof(IChannelConfiguration), __uuidof(IFdtChannel)})
            EXPECT_TRUE(offers(id));
        for (const IID& id : {__uuidof(IFdtCommunication), __uuidof(IFdtFunctionBlockData)})
            EXPECT_EQ(offers(id), communicates);
        for (const IID& id :
             {__uuidof(IFdtChannelScan), __uuidof(IFdtChannelSubTopology), __uuidof(IFdtChannelSubTopology2)})
            EXPECT_EQ(offers(id), hasSubTopology);
    }
}

TEST_F(Channel, EachMethodAsksTheStateMachineFirst)
{
    for (const CheckedMethod& method : CheckedMethods) {
        // Just this row's call is refused. A method that asked about a different one would be let
        // through and fail the checks of the refusal.
        dtm->status.refusedCalls = {method.call};
        ExpectRefusal(method, ErrorCode::RejectedByStateMachine);
    }
}

TEST_F(Channel, RefusesEveryCallOnceItsDtmIsGone)
{
    // The fixture holds the last reference, so this destroys the DTM while the channel lives on.
    dtm.reset();
    for (const CheckedMethod& method : CheckedMethods)
        ExpectRefusal(method, ErrorCode::NotInitialized);
    // The setter still reports success, but nothing is kept: the tag reads back empty. Setting a
    // document returns the error as its result.
    EXPECT_EQ(channel->SetChannelTag(Bstr(L"T")), S_OK);
    EXPECT_EQ(AskText(Face(channel), &IChannelConfiguration::GetChannelTag), L"");
    EXPECT_EQ(channel->SetParameterXML(Bstr(L"<FDT/>")), ToResult(ErrorCode::NotInitialized));
}

TEST_F(Channel, KeepsItsDtmAliveUntilTheCallInWhichItIsReleasedEnds)
{
    const std::weak_ptr<OwningDtm> watched = dtm;
    // The callback drops the fixture's reference in the middle of the call. The DTM must survive
    // until OnAddChild returns, so the channel has to hold a reference of its own for that long,
    // and no longer.
    EXPECT_CALL(callback, OnChildChanged).WillOnce([&] {
        dtm.reset();
        EXPECT_FALSE(watched.expired());
    });
    channel->OnAddChild(Bstr(L"Child"));
    EXPECT_TRUE(watched.expired());
}

TEST_F(Channel, HandsRequestsToTheJobHandlerWithItsContext)
{
    const std::wstring id = L"id";
    const std::wstring request = L"request";
    // The lower-case ID must still match the channel's protocol, and the handler must receive it
    // in the spelling of the caller.
    const std::wstring protocol = CStringUtilities::ToLower(ProtocolId::Hart);
    // A null requester is passed through to the handler, not rejected by the channel.
    IFdtCommunicationEvents* const requester = nullptr;
    // Both rounds send the same requests; the second shows that the handler's refusal reaches the
    // caller too. The two ScanRequest methods differ in their arguments and have to arrive at
    // different handler methods.
    for (const bool accepted : {true, false}) {
        EXPECT_CALL(handler, ConnectRequest(requester, id, protocol, request, &context)).WillOnce(Return(accepted));
        EXPECT_CALL(handler, DisconnectRequest(id, request, &context)).WillOnce(Return(accepted));
        EXPECT_CALL(handler, TransactionRequest(id, request, &context)).WillOnce(Return(accepted));
        EXPECT_CALL(handler, ChannelScanRequest(id, request, &context)).WillOnce(Return(accepted));
        EXPECT_CALL(handler, SubTopologyScanRequest(id, &context)).WillOnce(Return(accepted));
        EXPECT_CALL(handler, CancelAction(id, &context)).WillOnce(Return(accepted));
        EXPECT_EQ(Ask(Face(channel), &IFdtCommunication::ConnectRequest, requester, id, protocol, request), accepted);
        EXPECT_EQ(Ask(Face(channel), &IFdtCommunication::DisconnectRequest, id, request), accepted);
        EXPECT_EQ(Ask(Face(channel), &IFdtCommunication::TransactionRequest, id, request), accepted);
        EXPECT_EQ(Ask(Face(channel), &IFdtChannelScan::ScanRequest, id, request), accepted);
        EXPECT_EQ(Ask(Face(channel), &IFdtChannelSubTopology::ScanRequest, id), accepted);
        EXPECT_EQ(Ask(Face(channel), &IFdtChannelScan::CancelAction, id), accepted);
    }
    // A null text arrives at the handler as an empty one.
    EXPECT_CALL(handler, Abort(Eq(L""), &context));
    channel->Abort(nullptr);

    // The channel itself refuses a protocol it doesn't support. No ConnectRequest is expected
    // here, so the strict handler would report one.
    EXPECT_FALSE(
        Ask(Face(channel), &IFdtCommunication::ConnectRequest, requester, id, ProtocolId::ProfibusDpv1, request));
    // A channel made without naming a job handler answers with false.
    EXPECT_FALSE(Ask(Face(dtm->HartChannel()), &IFdtCommunication::TransactionRequest, id, request));
}

TEST_F(Channel, ItsPathIsTheSystemTagAndItsId)
{
    // A separator is added after "Head" but not doubled after "Head/", so both give the same path.
    for (const wchar_t* systemTag : {L"Head", L"Head/"}) {
        dtm->status.systemTag = systemTag;
        EXPECT_EQ(AskText(Face(channel), &IFdtChannel::GetChannelPath), L"Head/Slot 1");
    }
}

TEST_F(Channel, ListsItsProtocolsEvenWhenTheSchemaRefusesThem)
{
    channel = dtm->BareChannel();
    // Without any protocol there is no document: the configuration interface returns an error, the
    // communication interface an empty text.
    EXPECT_EQ(channel->GetSupportedProtocolsXML(Bstr().Put()), static_cast<HRESULT>(0x80040210));
    EXPECT_EQ(AskText(Face(channel), &IFdtCommunication::GetSupportedProtocols), L"");

    // The category is added twice and must be listed twice, since entries aren't merged. The null
    // name becomes an empty attribute.
    channel->AddSupportedProtocol(Bstr(L"1"), Bstr(L"Bob's <bus>"));
    channel->AddSupportedProtocol(Bstr(L"1"), nullptr);
    const std::wstring expected =
        L"<FDT xmlns='x-schema:DTMProtocolsSchema.xml' xmlns:fdt='x-schema:FDTDataTypesSchema.xml'><fdt:BusCategories>"
        L"<fdt:BusCategory busCategory='1' busCategoryName=\"Bob's &lt;bus>\">"
        L"<fdt:CommunicationTypeEntry communicationType='supported'/></fdt:BusCategory>"
        L"<fdt:BusCategory busCategory='1' busCategoryName=''>"
        L"<fdt:CommunicationTypeEntry communicationType='supported'/></fdt:BusCategory></fdt:BusCategories></FDT>";
    EXPECT_THAT(AskText(Face(channel), &IChannelConfiguration::GetSupportedProtocolsXML), IsSameXml(expected));

    const LogCapture log;
    // A check that refuses every document must cost no more than an error in the log; the frame
    // still gets the full list. It is cleared afterwards so that it doesn't affect other tests.
    GetXMLLoader().SetSchemaCheck([](const xml::Document&) { return false; });
    EXPECT_THAT(AskText(Face(channel), &IFdtCommunication::GetSupportedProtocols), IsSameXml(expected));
    GetXMLLoader().SetSchemaCheck({});
    EXPECT_EQ(log.Count(LogLevel::Error, L"CChannel::GetSupportedProtocolsXML"), 1U);
}

TEST_F(Channel, ItsFailSafeDataAreEmpty)
{
    EXPECT_THAT(AskText(Face(channel), &IFdtFunctionBlockData::GetFailSafeData, L""),
                IsSameXml(L"<FDT xmlns='x-schema:FDTFailSafeDataSchema.xml'/>"));
}

} // namespace
