/*
 * Tests the child DTM against a fake parent channel that stands between it and the test. A test
 * sends through the child, looks with Sent at the document that reached the channel, and passes an
 * answer to the sink that the channel kept from the connect request. Await then yields what the
 * child made of that answer. The channel has no sink before a connect, so a test that replies
 * starts from Connected. Each case runs once with the child on the test's thread and once with the
 * child on its own.
 */
#include "testbench/child/ChildDtm.h"

#include "platform/idl/TypeLibraries.h"
#include "testbench/frame/ComCalls.h"

#include <gmock/gmock.h>

namespace testbench {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Keeps the last request; the test answers it.
class FakeChannel final
    : public com::ComObject<com::Dual<IFdtChannel, FdtLibrary>, com::Dual<IFdtCommunication, FdtLibrary>,
                            com::Dual<IFdtChannelSubTopology, FdtLibrary>> {
public:
    HRESULT STDMETHODCALLTYPE ConnectRequest(IFdtCommunicationEvents* requester, BSTR id, BSTR protocol, BSTR document,
                                             VARIANT_BOOL* result) override
    {
        // The channel keeps this reference so that a test can call back later. It also counts as a
        // hold on the child's sink, until the test or the fixture resets it.
        sink = requester;
        protocolId = com::ToString(protocol);
        // A connect goes the way of a transaction, so it is recorded in the same field and refused
        // by the same flag.
        return TransactionRequest(id, document, result);
    }
    HRESULT STDMETHODCALLTYPE DisconnectRequest(BSTR id, BSTR document, VARIANT_BOOL* result) override
    {
        return TransactionRequest(id, document, result);
    }
    HRESULT STDMETHODCALLTYPE TransactionRequest(BSTR id, BSTR document, VARIANT_BOOL* result) override
    {
        request = com::ToString(document);
        // One flag decides here and in ValidateAddChild: with accepts at false, connects,
        // disconnects, transactions and new children are all turned down through the result.
        return ValidateAddChild(id, result);
    }
    HRESULT STDMETHODCALLTYPE Abort(BSTR document) override
    {
        // An abort carries no invoke id and has no result to refuse it with, so the document is
        // all there is to keep.
        request = com::ToString(document);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetChannelPath(BSTR* result) override
    {
        // The frame's project files an attached child under this path, which is where the topology
        // test looks for it.
        return com::Return(result, [] { return com::Bstr(L"parent/1").Detach(); });
    }
    HRESULT STDMETHODCALLTYPE ValidateAddChild(BSTR, VARIANT_BOOL* result) override
    {
        return com::Return(result, [&] { return com::ToVariantBool(accepts); });
    }
    HRESULT STDMETHODCALLTYPE OnAddChild(BSTR) override { return S_OK; }

    // The tests need none of the calls from here on. A child that came to depend on one would get
    // a failure code instead of an invented success.
    HRESULT STDMETHODCALLTYPE GetChannelParameters(BSTR, BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetChannelParameters(BSTR, BSTR, BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSupportedProtocols(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SequenceBegin(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SequenceStart(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SequenceEnd(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ScanRequest(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ValidateRemoveChild(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnRemoveChild(BSTR) override { return E_NOTIMPL; }

    bool accepts = true;
    com::Ptr<IFdtCommunicationEvents> sink;
    std::wstring protocolId;
    std::wstring request;
};

std::wstring HartResponse(const std::wstring& command, const std::wstring& bytes)
{
    // The two status values are fixed, so a test expects 64 as device status and 8 as response
    // code. The bytes go in unchecked, which lets a test pass malformed ones such as "0G".
    return L"<DataExchangeResponse commandNumber='" + command + L"'><fdt:CommunicationData byteArray='" + bytes +
           L"'/><Status deviceStatus='64'><CommandResponse value='8'/></Status></DataExchangeResponse>";
}

// The parameter says whether the child has a thread of its own.
class ChildDtmTest : public testing::TestWithParam<bool> {
protected:
    // The body runs before the members go, and the child goes before the channel. Without the
    // reset the channel would still hold the sink of a child that is being destroyed.
    ~ChildDtmTest() override { channel->sink.Reset(); }

    ChildDtm& Connected(ChildOptions options = {})
    {
        // The test parameter decides the thread, whatever the caller put into the options.
        options.ownThread = GetParam();
        child.emplace(frame, channel, options);
        const Request request = child->BeginConnect();
        // R1 is the reference that later requests of this connection must carry, and the tests
        // look for it in what was sent.
        Reply(&IFdtCommunicationEvents::OnConnectResponse, request, L"<ConnectResponse communicationReference='R1'/>");
        EXPECT_TRUE(child->Await(request).Ok());
        return *child;
    }

    // Takes the sink's method as a pointer, so that a test can also deliver an answer through the
    // wrong one.
    void Reply(HRESULT (STDMETHODCALLTYPE IFdtCommunicationEvents::*method)(BSTR, BSTR), const Request& request,
               const std::wstring& content) const
    {
        Succeed((channel->sink.Get()->*method)(com::Bstr(request.invokeId), com::Bstr(FdtDocument(L"Any", content))));
    }

    Answer Transact(const Request& request, const std::wstring& content)
    {
        // The request was sent while the caller's arguments were evaluated, so its invoke id is
        // known here. The reply goes in before the wait, as nobody else would send it.
        Reply(&IFdtCommunicationEvents::OnTransactionResponse, request, content);
        return child->Await(request);
    }

    std::wstring Sent(const std::wstring& query) const { return ValueOf(channel->request, query); }

    Frame frame;
    com::Ptr<FakeChannel> channel = com::Make<FakeChannel>();
    std::optional<ChildDtm> child;
};

INSTANTIATE_TEST_SUITE_P(OwnThread, ChildDtmTest, testing::Bool());

TEST_P(ChildDtmTest, ExchangesAHartCommandInItsOwnApartment)
{
    Connected({.address = 3});
    EXPECT_EQ(channel->protocolId, HartProtocolId);
    // Still the connect request. The channel keeps one document, so this must be read before the
    // next command replaces it.
    EXPECT_EQ(Sent(L"//@shortAddress"), L"3");

    const Answer answer = Transact(child->BeginCommand(18, {0x0A, 0xF0}), HartResponse(L"18", L"20FF"));
    EXPECT_EQ(Sent(L"/FDT/DataExchangeRequest[@commandNumber='18'][@communicationReference='R1']//@byteArray"),
              L"0AF0");
    EXPECT_TRUE(answer.Ok()) << answer;
    EXPECT_THAT(answer.data, ElementsAre(0x20, 0xFF));
    EXPECT_EQ(answer.responseCode, 8U);
    EXPECT_EQ(answer.deviceStatus, 64U);
    EXPECT_EQ(answer.thread, child->ThreadId());
    // True on both sides for a child with its own thread, false on both for one that shares the
    // test's thread.
    EXPECT_EQ(answer.thread != GetCurrentThreadId(), GetParam());
}

TEST_P(ChildDtmTest, ReadsAndWritesRecords)
{
    Connected({.protocol = Protocol::Profibus, .address = 17});
    EXPECT_EQ(channel->protocolId, ProfibusProtocolId);
    EXPECT_EQ(Sent(L"//@busAddress"), L"17");

    const Answer written =
        Transact(child->BeginWrite(2, 47, {1}), L"<WriteResponse slot='2' index='47' errorCode='01'/>");
    EXPECT_EQ(Sent(L"/FDT/WriteRequest[@slot='2'][@index='47']//@byteArray"), L"01");
    // The error code that came with the response is handed on as text, not turned into a number.
    EXPECT_EQ(written.errorCode, L"01");
    EXPECT_TRUE(Transact(child->BeginRead(2, 47), L"<ReadResponse slot='2' index='47'/>").Ok());
    // The request asked for index 47 and the response names 48, so a matching invoke id alone
    // doesn't make it a good answer.
    EXPECT_FALSE(Transact(child->BeginRead(2, 47), L"<ReadResponse slot='2' index='48'/>").Ok());
}

TEST_P(ChildDtmTest, NeverTakesABadAnswerForAResponse)
{
    Connected();
    // In turn: the answer to another command, half a byte, a digit that isn't hexadecimal, an
    // unknown element, and XML that doesn't parse.
    for (const std::wstring& content : {HartResponse(L"2", L"00"), HartResponse(L"1", L"0"), HartResponse(L"1", L"0G"),
                                        std::wstring(L"<Other/>"), std::wstring(L"<unclosed")})
        EXPECT_EQ(Transact(child->BeginCommand(1), content).outcome, Outcome::Malformed)
            << testing::PrintToString(content);

    const Request misdelivered = child->BeginCommand(1);
    // The content would be a good answer to command 1, so only the method that delivers it is
    // wrong.
    Reply(&IFdtCommunicationEvents::OnDisconnectResponse, misdelivered, HartResponse(L"1", L""));
    EXPECT_EQ(child->Await(misdelivered).outcome, Outcome::Malformed);

    const Answer failed = Transact(child->BeginCommand(1), L"<CommunicationError communicationError='timeout'/>");
    EXPECT_EQ(failed.outcome, Outcome::CommunicationError);
    EXPECT_EQ(failed.error, L"timeout");

    // The channel now turns the request down as it is made, so Command can end without a reply
    // from the test.
    channel->accepts = false;
    EXPECT_EQ(child->Command(1).outcome, Outcome::Refused);
}

TEST_P(ChildDtmTest, MatchesLateAnswersAndSetsSecondOnesAside)
{
    Connected();
    const Request first = child->BeginCommand(1);
    const Request second = child->BeginCommand(1);
    // The answers come in the reverse order of two equal commands, so only the invoke id can tell
    // which belongs to which.
    EXPECT_THAT(Transact(second, HartResponse(L"1", L"02")).data, ElementsAre(2));
    // Running out of time doesn't give the request up: the reply below still reaches it and isn't
    // counted as stray.
    EXPECT_EQ(child->Await(first, Timeout(10)).outcome, Outcome::Unanswered);
    EXPECT_THAT(Transact(first, HartResponse(L"1", L"01")).data, ElementsAre(1));
    EXPECT_THAT(child->StrayAnswers(), IsEmpty());

    // This request already has its answer, so the same reply once more is set aside.
    Reply(&IFdtCommunicationEvents::OnTransactionResponse, first, HartResponse(L"1", L"01"));
    EXPECT_THAT(child->StrayAnswers(), SizeIs(1));
}

TEST_P(ChildDtmTest, CanSendFromWithinAnAnswer)
{
    // The handler is set once the connect has been answered, so the first answer it sees is that
    // of the command below.
    Connected().OnAnswer([&](const Answer&) { child->Abort(); });
    Transact(child->BeginCommand(1), HartResponse(L"1", L""));
    EXPECT_EQ(Sent(L"/FDT/Abort/@communicationReference"), L"R1");
}

TEST_P(ChildDtmTest, NoticesAnAbortAndTheReleaseOfItsSink)
{
    Connected({.offersEvents2 = false});
    EXPECT_FALSE(com::Query<IFdtCommunicationEvents2>(channel->sink.Get()));

    channel->sink->OnAbort(com::Bstr(L"R1"));
    EXPECT_THAT(child->Aborts(), ElementsAre(L"R1"));
    // An abort ends the connection but not the channel's reference. Only the reset below lets go
    // of the sink.
    EXPECT_TRUE(child->IsSinkHeld());
    channel->sink.Reset();
    EXPECT_FALSE(child->IsSinkHeld());
}

TEST_P(ChildDtmTest, ShowsItsParametersToAParentThatBorrowsIt)
{
    // This child starts without a channel, and its tag has a character that XML must escape, so
    // reading it back as A&B shows that the parameters were written properly.
    child.emplace(frame, ChildOptions{.address = 5, .ownThread = GetParam(), .tag = L"A&B"});
    channel->accepts = false;
    // A channel that refuses the child in ValidateAddChild makes the attachment fail, and the same
    // child can try again.
    EXPECT_FALSE(child->AttachTo(channel));
    channel->accepts = true;
    ASSERT_TRUE(child->AttachTo(channel));
    EXPECT_THAT(frame.Project().Children(L"parent/1"), ElementsAre(child->SystemTag()));

    com::Ptr<IDtm> dtm;
    Succeed(Require<IFdtTopology>(frame.Container())
                ->GetDTMForSystemTag(com::Bstr(child->SystemTag()), dtm.GetAddressOf()));
    const std::wstring parameters = AskText(dtm.Get(), &IDtmParameter::GetParameters, L"FDT");
    EXPECT_EQ(ValueOf(parameters, L"//DtmDevice/@fdt:tag"), L"A&B");
    EXPECT_EQ(ValueOf(parameters, L"//BusInformation/SlaveAddress/@slaveAddress"), L"5");
    EXPECT_EQ(ValueOf(parameters, L"//fdt:DtmDeviceType/fdt:BusCategories/fdt:BusCategory/@busCategory"),
              HartProtocolId);
    // The new document replaces the old one as a whole, as the next line shows.
    EXPECT_TRUE(Ask(dtm.Get(), &IDtmParameter::SetParameters, L"FDT", L"<FDT/>"));
    EXPECT_EQ(child->Parameters(), L"<FDT/>");

    // The loan counts from GetDTMForSystemTag until its release by tag. It can be given back once,
    // so the second release is refused.
    EXPECT_EQ(frame.Project().LentCount(), 1U);
    EXPECT_TRUE(Ask(frame.Container(), &IFdtTopology::ReleaseDTMForSystemTag, child->SystemTag()));
    EXPECT_FALSE(Ask(frame.Container(), &IFdtTopology::ReleaseDTMForSystemTag, child->SystemTag()));
}

} // namespace
} // namespace testbench
