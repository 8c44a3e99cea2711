#include "testbench/controller/Controller.h"

#include <gmock/gmock.h>

#include <future>

using namespace std::chrono_literals;
using namespace testbench;
using testing::AllOf;
using testing::ElementsAre;
using testing::Field;

namespace {

// The expected bytes are written out by hand, so that they owe nothing to the code that they check.
Bytes Hex(std::string text)
{
    // Spaces only group the digits for the reader. Without them each pair is one byte: "02 0A"
    // gives 2 and 10.
    std::erase(text, ' ');
    Bytes bytes;
    for (std::size_t at = 0; at < text.size(); at += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16)));
    return bytes;
}

// The last byte of a frame is the exclusive or of those before it: 02 ^ 00 ^ 00 ^ 00 = 02. Whoever
// changes a frame here must work it out again.
const std::string Identify = "02 00 00 00 02";
// The count 0E is 14: two status bytes and twelve bytes of data. The check byte isn't counted.
const std::string IdentityAnswer = "06 00 00 0E 0000 FEE107 0505010308 00 123456 6A";

// To the head 10.0.0.N, with sequence number 9.
Bytes ToHead(const std::string& rest, const std::string& lastOctet = "02")
{
    // The head's address stands in the routing part as 0A 00 00 and the last octet, itself two
    // hexadecimal digits. The sequence number comes twice, once for the controller and once for
    // the head.
    return Hex("00000009 10000000 02000000 01 0A0000" + lastOctet + "00 04D2 00000009 10000000" + rest);
}

Bytes FromHead(const std::string& state, const std::string& status, const std::string& frame = "")
{
    // The reply repeats the block of sequence number, state and marker. Each copy is followed by
    // four bytes, zero after the first and beginning with the status after the second, so the
    // frame starts at byte 32.
    const std::string block = "00000009 000000" + state + "00003030";
    return Hex(block + "00000000" + block + status + "000000" + frame);
}

const std::string HeadProbe = "FFFFFFFF 00000000";
// 05 and 03 are the slot and channel of the instrument. The byte 01 makes it a write, 02 a read.
const std::string HeadWrite = "00000503 01000000";
const std::string HeadRead = "00000503 02000000";

// To slot 5 and index 4 of a slave of the master in slot 2.
Bytes ToSlave(const std::string& service, const std::string& busAddress, const std::string& rest)
{
    // The rest begins with a length: "02 AABB" writes two bytes, and F0 alone reads up to 240.
    return Hex("00000009 10000000 01000200" + service + busAddress + "0000 05 04" + rest);
}

Bytes FromSlave(const std::string& error, const std::string& data = "")
{
    // One block only, so the data starts at byte 16, behind the error byte and three zeros.
    return Hex("00000009 00000002 00003030" + error + "000000" + data);
}

Bytes Ask(const LoopbackSocket& client, const Bytes& request)
{
    client.Send(request);
    // Returns what a single receive yields, which is empty when the controller hangs up and may be
    // only a part when it splits the reply.
    return client.Receive();
}

class SimulatedController : public testing::Test {
protected:
    SimulatedController() { controller.AddRedundantHeads(L"10.0.0.2", L"10.0.0.3").Plug(5, 3); }

    LoopbackSocket Connect() const { return LoopbackSocket::Connect(controller.Port()); }
    // The connection lasts for this one exchange, so nothing that the controller keeps for a
    // client carries over to the next call.
    Bytes AskOnce(const Bytes& request) const { return Ask(Connect(), request); }

    Bytes Command(const std::string& frame) const
    {
        // Write and read must share a connection, since an answer is kept for the client that
        // wrote the frame.
        const auto client = Connect();
        Ask(client, ToHead(HeadWrite + frame));
        return Ask(client, ToHead(HeadRead));
    }

    Controller controller;
};

TEST_F(SimulatedController, AnInstrumentAnswersShortAndLongFrames)
{
    // The last request has a wrong check byte: 02 ^ 80 ^ 01 ^ 00 is 83, not FF. The instrument
    // still answers, with status 8800 and no data. The one before it, command 63, is answered with
    // status 4000.
    const std::pair<std::string, std::string> cases[] = {
        {Identify, IdentityAnswer},
        {"82 A107123456 01 00 55", "86 A107123456 01 07 0000 07 40200000 31"},
        {"82 A107123456 02 00 56", "86 A107123456 02 0A 0000 41000000 41C80000 90"},
        {"82 A107123456 03 00 57", "86 A107123456 03 0B 0000 41000000 07 40200000 7E"},
        {"02 80 0D 00 8F", "06 80 0D 17 0000 414B71C31820 1851448104854D3552160820 02097E 70"},
        {"02 80 C8 02 ABCD 2E", "06 80 C8 04 0000 ABCD 2C"},
        {"02 80 63 00 E1", "06 80 63 02 4000 A7"},
        {"02 80 01 00 FF", "06 80 01 02 8800 0D"},
    };
    for (const auto& [request, answer] : cases)
        EXPECT_EQ(Command(request), FromHead("02", "00", answer)) << request;
}

TEST_F(SimulatedController, NoInstrumentAnswersAFrameThatIsNotForIt)
{
    // In turn: another long address, another short address, a count of 5 with no data behind it,
    // the delimiter of an answer, and a frame that ends after its first byte. The first four have
    // a correct check byte, so that isn't what silences the instrument.
    for (const char* frame : {"82 A107123457 01 00 54", "02 01 00 00 03", "02 00 00 05 07", "06 00 00 00 06", "82"})
        EXPECT_EQ(Command(frame), FromHead("00", "01")) << frame;
}

TEST_F(SimulatedController, OnlyARedundantHeadThatIsDownPointsToTheOther)
{
    controller.AddProfinetHead(L"10.0.0.4");
    EXPECT_EQ(AskOnce(ToHead(HeadProbe, "04")), FromHead("00", "00"));
    controller.SetHeadDown(L"10.0.0.2");
    controller.SetHeadDown(L"10.0.0.4");

    EXPECT_EQ(AskOnce(ToHead(HeadProbe, "02")), FromHead("00", "06"));
    EXPECT_EQ(AskOnce(ToHead(HeadProbe, "03")), FromHead("00", "00"));
    EXPECT_EQ(AskOnce(ToHead(HeadProbe, "04")), FromHead("00", "01"));
    EXPECT_EQ(AskOnce(ToHead(HeadProbe, "05")), FromHead("00", "01"));
}

TEST_F(SimulatedController, EachFaultSpoilsOneReplyInItsOwnWay)
{
    const auto withBlock = [](const std::string& block) { return Hex(block + block + IdentityAnswer); };
    const auto withFrame = [](const std::string& frame) { return FromHead("02", "00", frame); };
    // Apart from BadCheckByte, and CutByReset, which loses its last byte, the spoilt frames have a
    // check byte that fits. WrongDelimiter, for one, turns 06 into 02 and so 6A into 6E. A client
    // thus can't reject them by the check byte and must notice the defect itself.
    const std::pair<Fault, Bytes> cases[] = {
        {Fault::HangUp, {}},
        {Fault::Truncated, Hex("00000009 00000002 00003030 00")},
        {Fault::CutByReset, withFrame("06 00 00 0E 0000 FEE107 0505010308 00 123456")},
        {Fault::WrongSequence, withBlock("00000008 00000002 00003030 00000000")},
        {Fault::WrongMarker, withBlock("00000009 00000002 00003031 00000000")},
        {Fault::WrongState, withBlock("00000009 00000007 00003030 00000000")},
        {Fault::ErrorByte, Hex("00000009 00000002 00003030 03000000 00000009 00000002 00003030 00000000")},
        {Fault::SwitchHead, FromHead("00", "06")},
        {Fault::FailureStatus, FromHead("00", "01")},
        {Fault::ControllerBlockOnly, Hex("00000009 00000002 00003030 00000000")},
        {Fault::NotReady, FromHead("01", "00")},
        {Fault::NotReadyOtherHead, FromHead("01", "06")},
        {Fault::NoAnswer, FromHead("00", "01")},
        {Fault::BadCheckByte, withFrame("06 00 00 0E 0000 FEE107 0505010308 00 123456 6B")},
        {Fault::WrongDelimiter, withFrame("02 00 00 0E 0000 FEE107 0505010308 00 123456 6E")},
        {Fault::CountPastEnd, withFrame("06 00 00 11 0000 FEE107 0505010308 00 123456 75")},
        {Fault::CountBelowTwo, withFrame("06 00 00 01 00 07")},
        {Fault::CommunicationStatus, withFrame("06 00 00 02 8800 8C")},
        {Fault::ShortIdentity, withFrame("06 00 00 0D 0000 FEE107 0505010308 00 1234 3F")},
    };
    for (const auto& [fault, reply] : cases) {
        SCOPED_TRACE(fault);
        // Limited to the read, so that the write inside Command goes through and the fault meets
        // the reply that carries the frame.
        controller.FailNext(fault, 1, Service::Read);
        EXPECT_EQ(Command(Identify), reply);
        // The same command succeeds right after, which shows that the fault was used up by one
        // reply.
        EXPECT_EQ(Command(Identify), withFrame(IdentityAnswer));
    }
}

// What a client's receive sees once the reply has ended: the end of the stream, or the reset.
TEST_F(SimulatedController, AHangUpClosesTheConnectionAndACutResetsIt)
{
    for (const auto& [fault, received, error] :
         {std::tuple{Fault::HangUp, 0, 0}, {Fault::CutByReset, SOCKET_ERROR, WSAECONNRESET}}) {
        SCOPED_TRACE(fault);
        const auto client = Connect();
        controller.FailNext(fault);
        Ask(client, ToHead(HeadProbe));
        // A receive that succeeds need not clear the last error, so a value left from earlier
        // could pass for this call's.
        WSASetLastError(0);
        char byte = 0;
        EXPECT_EQ(recv(client.Get(), &byte, 1, 0), received);
        EXPECT_EQ(WSAGetLastError(), error);
    }
}

TEST_F(SimulatedController, ASplitReplyAddsUpToTheWholeOne)
{
    const auto client = Connect();
    Ask(client, ToHead(HeadWrite + Identify));
    // Queued after the write has been answered, so that the next request, the read, is the one
    // whose reply is split.
    controller.FailNext(Fault::Split);
    const Bytes whole = FromHead("02", "00", IdentityAnswer);

    Bytes received = Ask(client, ToHead(HeadRead));
    while (received.size() < whole.size())
        Append(received, client.Receive());

    EXPECT_EQ(received, whole);
    // The cuts fall after 3 and 12 bytes: inside the sequence number, and just before the error
    // byte. The other split cuts once, at byte 16, where the header ends.
    EXPECT_THAT(SplitReply(Network::Profibus, FromSlave("00", "AABB")),
                ElementsAre(Hex("000000"), Hex("09 00000002 00003030"), Hex("00000000 AABB")));
    EXPECT_THAT(SplitAfterHeader(Network::Profibus, FromSlave("00", "AABB")),
                ElementsAre(Hex("00000009 00000002 00003030 00000000"), Hex("AABB")));
}

TEST_F(SimulatedController, ALateReplyDelaysNeitherOtherClientsNorTheStop)
{
    controller.SetLateness(1h);
    // The fault waits for a read, so the probe of the other client doesn't take it.
    controller.FailNext(Fault::Late, 1, Service::Read);
    const auto waiting = Connect();
    waiting.Send(ToHead(HeadRead));

    EXPECT_EQ(AskOnce(ToHead(HeadProbe)), FromHead("00", "00"));
    controller.Stop();
    // Stopping drops the late reply and closes the connection, so the client gets an empty result
    // instead of waiting out the hour.
    EXPECT_EQ(waiting.Receive(), Bytes());
    EXPECT_THROW(Connect(), std::system_error);
    controller.Start();
    // The heads outlast a stop and a start, so the controller needn't be set up again.
    EXPECT_EQ(AskOnce(ToHead(HeadProbe)), FromHead("00", "00"));
}

TEST_F(SimulatedController, HeldRepliesWaitForTheirRelease)
{
    controller.HoldReplies();
    // The request needs a thread of its own because it blocks until the reply comes. The replies
    // must be released before the future goes, whose destructor waits for that thread.
    auto reply = std::async(std::launch::async, [&] { return AskOnce(ToHead(HeadProbe)); });
    EXPECT_EQ(reply.wait_for(100ms), std::future_status::timeout);
    controller.ReleaseReplies();
    EXPECT_EQ(reply.get(), FromHead("00", "00"));
}

TEST_F(SimulatedController, ClientsOfOneChannelEachReadTheirOwnAnswer)
{
    const auto first = Connect();
    const auto second = Connect();
    // Both clients write before either reads. The frames differ in one data byte, 01 and 02, which
    // the instrument echoes, so a mix-up would show in the answers.
    Ask(first, ToHead(HeadWrite + "02 80 C8 01 01 4A"));
    Ask(second, ToHead(HeadWrite + "02 80 C8 01 02 49"));

    EXPECT_EQ(Ask(first, ToHead(HeadRead)), FromHead("02", "00", "06 80 C8 03 0000 01 4C"));
    EXPECT_EQ(Ask(second, ToHead(HeadRead)), FromHead("02", "00", "06 80 C8 03 0000 02 4F"));
}

TEST_F(SimulatedController, AProfibusSlaveKeepsItsRecords)
{
    controller.AddProfibusSlave(2, 0x11);
    EXPECT_EQ(AskOnce(Hex("00000009 10000000 FF00FF00 00FF0000")), Hex("00000009 00000000 00003030 00000000"));
    // Nothing has been written to this record yet, so the read fails with 04. A slave address that
    // doesn't exist gives 05 instead.
    EXPECT_EQ(AskOnce(ToSlave("02", "11", "F0")), FromSlave("04"));
    EXPECT_EQ(AskOnce(ToSlave("01", "11", "02 AABB")), FromSlave("00"));
    EXPECT_EQ(AskOnce(ToSlave("02", "11", "F0")), FromSlave("00", "AABB"));
    EXPECT_EQ(AskOnce(ToSlave("02", "12", "F0")), FromSlave("05"));

    // Queued faults are used in the order in which they were added, one for each read below.
    controller.FailNext(Fault::NoData);
    controller.FailNext(Fault::TooMuchData);
    EXPECT_EQ(AskOnce(ToSlave("02", "11", "F0")), FromSlave("00"));
    // 16 bytes of header and 241 of data, one more than the F0, or 240, that the request allows.
    EXPECT_EQ(AskOnce(ToSlave("02", "11", "F0")).size(), 16U + 241U);
}

TEST_F(SimulatedController, AProfibusHeadReportsItsStatusUntilTheAnswerIsReady)
{
    controller.AddProfibusHead(2, 0x11).Plug(5, 3);
    // These faults concern the head's status, so they wait for the reads and leave both writes
    // below alone.
    controller.FailNext(Fault::HeadBusy, 2);
    controller.FailNext(Fault::HeadNoAnswerYet);
    controller.FailNext(Fault::HeadError);

    // The bare frame is refused. The head takes it only behind the two bytes 0005, which makes the
    // length 07 instead of 05.
    EXPECT_EQ(AskOnce(ToSlave("01", "11", "05" + Identify)), FromSlave("04"));
    EXPECT_EQ(AskOnce(ToSlave("01", "11", "07 0005" + Identify)), FromSlave("00"));
    // Busy twice, no answer yet, then the error, in the order queued. None of these reads uses up
    // the answer, which the last one fetches behind 0400.
    for (const char* status : {"0300", "0300", "0100", "0000"})
        EXPECT_EQ(AskOnce(ToSlave("02", "11", "F0")), FromSlave("00", status));
    EXPECT_EQ(AskOnce(ToSlave("02", "11", "F0")), FromSlave("00", "0400" + IdentityAnswer));
}

TEST_F(SimulatedController, RequestsAreRecordedAndAMalformedOneEndsItsConnection)
{
    Bytes wrongRoutingPort = ToHead(HeadProbe);
    // Byte 19 is the low half of the routing port, so 04D2 becomes 0400.
    wrongRoutingPort[19] = 0;
    AskOnce(ToHead(HeadWrite + Identify));
    AskOnce(ToSlave("01", "11", "02 AABB"));
    EXPECT_EQ(AskOnce(wrongRoutingPort), Bytes());

    using R = ControllerRequest;
    // The malformed request is recorded too, although it got no reply. The data hold the bare
    // payload, without the head's service bytes or the record's length byte. Each AskOnce waits
    // for its reply or the end of its connection, which fixes the order.
    EXPECT_THAT(controller.Requests(),
                ElementsAre(AllOf(Field(&R::head, L"10.0.0.2"), Field(&R::sequence, 9U), Field(&R::slot, 5),
                                  Field(&R::channel, 3), Field(&R::data, Hex(Identify))),
                            AllOf(Field(&R::masterSlot, 2), Field(&R::busAddress, 0x11), Field(&R::slot, 5),
                                  Field(&R::index, 4), Field(&R::data, Hex("AABB"))),
                            Field(&R::malformed, true)));
}

} // namespace
