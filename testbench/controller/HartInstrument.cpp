/*
 * Simulates the instrument's side of HART: takes a request frame apart, checks that it is meant
 * for this device, and builds the answer frame. AnswerFrame leads the way through ParseRequest,
 * HasAddress, AnswerBody and BuildAnswer. The body is the response code, the device status and the
 * command's data, and BuildAnswer puts the delimiter, address, command, count and check byte
 * around it. Planned faults are drawn on the way, after the address has matched, so a frame for
 * another device uses up none.
 */
#include "testbench/controller/HartInstrument.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <numeric>

namespace testbench {
namespace {

constexpr std::uint8_t LongFrameBit = 0x80;
constexpr std::uint8_t RequestDelimiter = 0x02;
constexpr std::uint8_t AnswerDelimiter = 0x06;
constexpr std::uint8_t AddressBits = 0x3F; // without the master and burst bits
constexpr std::size_t LongAddressSize = 5;
constexpr std::size_t StatusSize = 2;
constexpr std::size_t MostAnswerData = 255 - StatusSize;

constexpr std::uint8_t Success = 0;
constexpr std::uint8_t NotImplemented = 64;
constexpr std::uint8_t CheckByteError = 0x88;

// Both views point into the caller's frame, which must outlive this.
struct RequestFrame {
    ByteView address;
    std::uint8_t command;
    ByteView data;
};

std::uint8_t Xor(ByteView bytes)
{
    // Over a whole frame, check byte included, the result is 0 if the check byte is right. The
    // short request 02 00 00 00 has the check byte 02.
    return std::accumulate(bytes.begin(), bytes.end(), std::uint8_t{0}, std::bit_xor<std::uint8_t>());
}

std::optional<RequestFrame> ParseRequest(ByteView frame)
{
    if (frame.empty() || (frame[0] & ~LongFrameBit) != RequestDelimiter)
        return std::nullopt;
    const std::size_t addressSize = frame[0] & LongFrameBit ? LongAddressSize : 1;
    const std::size_t commandOffset = 1 + addressSize;
    const std::size_t countOffset = commandOffset + 1;
    const std::size_t dataOffset = countOffset + 1;
    // The first test guards the access to the count byte. The count must then match the size
    // exactly: a short frame without data has 5 bytes, a long one 9. The check byte itself is not
    // judged here, since a wrong one still gets an answer.
    if (frame.size() <= dataOffset || frame.size() != dataOffset + frame[countOffset] + 1)
        return std::nullopt;
    return RequestFrame{frame.subspan(1, addressSize), frame[commandOffset],
                        frame.subspan(dataOffset, frame[countOffset])};
}

Bytes DeviceIdBytes(const HartInstrument& instrument)
{
    Bytes id;
    AppendWord(id, instrument.deviceId);
    // A HART device ID has three bytes, so the first of the word's four is dropped: 0x123456
    // leaves 12 34 56.
    return {id.begin() + 1, id.end()};
}

bool HasAddress(const HartInstrument& instrument, ByteView address)
{
    // A short frame carries just a polling address, and this device has 0. The master and burst
    // bits are masked out, so both 0x00 and 0x80 match.
    if (address.size() != LongAddressSize)
        return (address[0] & AddressBits) == 0;
    // Six bits of the manufacturer's ID fit beside the master and burst bits. The default 0xE1 is
    // compared as 0x21, so a first byte of 0xA1 matches too.
    return (address[0] & AddressBits) == (instrument.manufacturerId & AddressBits) &&
           address[1] == instrument.deviceType && std::ranges::equal(address.subspan(2), DeviceIdBytes(instrument));
}

void AppendFloat(Bytes& bytes, float value)
{
    AppendWord(bytes, std::bit_cast<std::uint32_t>(value));
}

// Six bits a character, padded with blanks.
void AppendPackedAscii(Bytes& bytes, std::string text, std::size_t length)
{
    constexpr int CharacterBits = 6;
    constexpr std::size_t GroupSize = 4;
    // Longer text is cut. The length must be a multiple of 4, because four characters make three
    // bytes.
    text.resize(length, ' ');
    for (std::size_t start = 0; start < length; start += GroupSize) {
        std::uint32_t group = 0;
        // The low six bits are kept, which suits upper case, digits and common signs; a lower-case
        // p would turn into 0. The characters of PT-1 become 10, 14, 2D and 31 in hexadecimal, and
        // together the bytes 41 4B 71.
        for (char character : text.substr(start, GroupSize))
            group = group << CharacterBits | (character & ((1 << CharacterBits) - 1));
        for (int shift : {16, 8, 0})
            bytes.push_back(static_cast<std::uint8_t>(group >> shift));
    }
}

Bytes PrimaryValueData(const HartInstrument& instrument)
{
    Bytes data{instrument.unitCode};
    AppendFloat(data, instrument.primaryValue);
    return data;
}

Bytes LoopCurrentData(const HartInstrument& instrument)
{
    constexpr float LiveZero = 4, Span = 16, Percent = 100;
    Bytes data;
    AppendFloat(data, instrument.loopCurrent);
    // The range runs from 4 to 20 mA, so the default of 8 mA gives 25 percent. A current below 4
    // mA gives a negative value.
    AppendFloat(data, (instrument.loopCurrent - LiveZero) / Span * Percent);
    return data;
}

Bytes DynamicVariablesData(const HartInstrument& instrument)
{
    Bytes data;
    AppendFloat(data, instrument.loopCurrent);
    Append(data, PrimaryValueData(instrument));
    return data;
}

Bytes TagData(const HartInstrument& instrument)
{
    constexpr std::size_t TagLength = 8, DescriptorLength = 16;
    constexpr std::uint8_t Day = 2, Month = 9, YearsSince1900 = 126;
    Bytes data;
    AppendPackedAscii(data, instrument.tag, TagLength);
    AppendPackedAscii(data, instrument.descriptor, DescriptorLength);
    Append(data, Bytes{Day, Month, YearsSince1900});
    return data;
}

std::optional<Bytes> CommandData(const HartInstrument& instrument, const RequestFrame& request)
{
    // Looked up first, so an entry can replace a built-in command as well as add one.
    if (const auto other = instrument.otherCommands.find(request.command); other != instrument.otherCommands.end())
        return other->second;
    switch (request.command) {
    case hart_command::ReadIdentity: return instrument.Identity();
    case hart_command::ReadPrimaryValue: return PrimaryValueData(instrument);
    case hart_command::ReadLoopCurrent: return LoopCurrentData(instrument);
    case hart_command::ReadDynamicVariables: return DynamicVariablesData(instrument);
    case hart_command::ReadTag: return TagData(instrument);
    case hart_command::Echo: return Bytes(request.data.begin(), request.data.end());
    default: return std::nullopt;
    }
}

// The counted bytes of an answer: the response code, the device status and the data.
Bytes AnswerBody(const HartInstrument& instrument, const RequestFrame& request)
{
    const auto data = CommandData(instrument, request);
    Bytes body{data ? Success : NotImplemented, instrument.deviceStatus};
    // The count byte reaches 255 and includes the two status bytes, so an Echo of 255 bytes comes
    // back with 253. An unknown command is answered with the status bytes alone.
    if (data)
        Append(body, ByteView(*data).first(std::min(data->size(), MostAnswerData)));
    return body;
}

Bytes BuildAnswer(const RequestFrame& request, ByteView body, std::optional<Fault> fault)
{
    constexpr std::size_t MissingBytes = 3;
    Bytes frame{fault == Fault::WrongDelimiter ? RequestDelimiter : AnswerDelimiter};
    if (request.address.size() == LongAddressSize)
        frame[0] |= LongFrameBit;
    if (fault == Fault::CountBelowTwo)
        body = body.first(1);
    std::size_t count = body.size();
    if (fault == Fault::CountPastEnd) {
        // The count is three more than the bytes that follow. If it would pass 255, the body is
        // shortened instead: a body of 254 bytes becomes 252, with a count of 255.
        count = std::min(count + MissingBytes, StatusSize + MostAnswerData);
        body = body.first(count - MissingBytes);
    }
    // The address goes back as it came, with its master and burst bits.
    Append(frame, request.address);
    frame.push_back(request.command);
    frame.push_back(static_cast<std::uint8_t>(count));
    Append(frame, body);
    // Computed last, over everything before it, so the other faults leave a right check byte.
    // BadCheckByte flips its lowest bit.
    frame.push_back(Xor(frame) ^ (fault == Fault::BadCheckByte ? 1 : 0));
    return frame;
}

} // namespace

Bytes HartInstrument::Identity() const
{
    constexpr std::uint8_t Expansion = 254, Preambles = 5, UniversalRevision = 5, DeviceRevision = 1;
    constexpr std::uint8_t SoftwareRevision = 3, HardwareRevision = 8, Flags = 0;
    Bytes data{Expansion,      manufacturerId,   deviceType,       Preambles, UniversalRevision,
               DeviceRevision, SoftwareRevision, HardwareRevision, Flags};
    Append(data, DeviceIdBytes(*this));
    return data;
}

std::optional<Bytes> HartInstrument::AnswerFrame(ByteView frame, FaultPlan& faults) const
{
    const auto request = ParseRequest(frame);
    if (!request || !HasAddress(*this, request->address))
        return std::nullopt;
    // These count as faults of a read, because reads collect the answer, although the frame came
    // with a write. One planned for writes only is never taken here.
    const auto fault = faults.Take({Fault::NoAnswer, Fault::BadCheckByte, Fault::WrongDelimiter, Fault::CountPastEnd,
                                    Fault::CountBelowTwo, Fault::CommunicationStatus},
                                   Service::Read);
    if (fault == Fault::NoAnswer)
        return std::nullopt;
    // A wrong check byte in the request gets a communication error, with bit 7 of the first status
    // byte set and no data. The fault is passed on, so it can still spoil this answer.
    if (Xor(frame) != 0 || fault == Fault::CommunicationStatus)
        return BuildAnswer(*request, Bytes{CheckByteError, 0}, fault);

    Bytes body = AnswerBody(*this, *request);
    // Asked for command 0 alone, so other commands leave it waiting. It is a draw of its own and
    // can meet one of the faults above. Removing the last byte before the frame is built keeps
    // count and check byte right.
    if (request->command == hart_command::ReadIdentity && faults.Take({Fault::ShortIdentity}, Service::Read))
        body.pop_back();
    return BuildAnswer(*request, body, fault);
}

} // namespace testbench
