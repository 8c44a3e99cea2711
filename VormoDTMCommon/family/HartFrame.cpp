#include "VormoDTMCommon/family/HartFrame.h"

#include <numeric>

namespace {

namespace Delimiter {
constexpr std::uint8_t Request = 0x02;
constexpr std::uint8_t Reply = 0x06;
constexpr std::uint8_t TypeMask = 0x07;
constexpr std::uint8_t LongAddress = 0x80;
// The top three bits are the number of bytes that a long address and the expansion add to the header.
constexpr int ExtraBytesShift = 5;
} // namespace Delimiter

namespace Identity {
constexpr size_t ManufacturerId = 1;
constexpr size_t DeviceType = 2;
constexpr size_t DeviceId = 9;
constexpr size_t Size = 12;
} // namespace Identity

constexpr size_t ShortHeaderSize = 4;
constexpr size_t StatusSize = 2;
constexpr size_t CheckByteSize = 1;
constexpr std::uint8_t CommunicationErrorBit = 0x80;
constexpr std::uint8_t PrimaryMasterBit = 0x80;
constexpr std::uint8_t ManufacturerMask = 0x3F;

// Up to and with the byte count.
size_t HeaderSize(std::uint8_t delimiter)
{
    return ShortHeaderSize + (delimiter >> Delimiter::ExtraBytesShift);
}

} // namespace

std::uint8_t ComputeXorCheckByte(ByteSpan bytes)
{
    return std::accumulate(bytes.begin(), bytes.end(), std::uint8_t{0}, std::bit_xor<std::uint8_t>());
}

bool VerifyXorCheckByte(ByteSpan bytes)
{
    return ComputeXorCheckByte(bytes) == 0;
}

std::optional<Bytes> BuildHartRequest(ByteSpan address, std::uint8_t command, ByteSpan data)
{
    if (data.size() > HartMaximumDataSize)
        return std::nullopt;
    Bytes frame(address.begin(), address.end());
    frame.insert(frame.begin(), address.size() > 1 ? Delimiter::Request | Delimiter::LongAddress : Delimiter::Request);
    frame.push_back(command);
    frame.push_back(static_cast<std::uint8_t>(data.size()));
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(ComputeXorCheckByte(frame));
    return frame;
}

bool HartReply::IsCommandResponse() const
{
    return (responseCode & CommunicationErrorBit) == 0;
}

std::optional<size_t> AnnouncedHartFrameSize(ByteSpan start)
{
    if (start.empty() || start.size() < HeaderSize(start.front()))
        return std::nullopt;
    const size_t header = HeaderSize(start.front());
    return header + start[header - 1] + CheckByteSize;
}

std::optional<HartReply> ParseHartReply(ByteSpan bytes)
{
    const std::optional<size_t> size = AnnouncedHartFrameSize(bytes);
    if (!size || *size > bytes.size() || (bytes.front() & Delimiter::TypeMask) != Delimiter::Reply)
        return std::nullopt;
    // The second test catches a byte count that is too small, which would cut the data short.
    if (!VerifyXorCheckByte(bytes) || !VerifyXorCheckByte(bytes.first(*size)))
        return std::nullopt;

    const ByteSpan body = bytes.first(*size - CheckByteSize).subspan(HeaderSize(bytes.front()));
    if (body.size() < StatusSize)
        return std::nullopt;
    return HartReply{body[0], body[1], {body.begin() + StatusSize, body.end()}};
}

std::optional<HartIdentity> ParseHartIdentity(const std::optional<HartReply>& reply)
{
    if (!reply || !reply->IsCommandResponse() || reply->data.size() < Identity::Size)
        return std::nullopt;
    const std::uint8_t manufacturer = reply->data[Identity::ManufacturerId];
    const std::uint8_t type = reply->data[Identity::DeviceType];
    const ByteSpan id = ByteSpan(reply->data).subspan(Identity::DeviceId);
    const auto first = static_cast<std::uint8_t>((manufacturer & ManufacturerMask) | PrimaryMasterBit);
    return HartIdentity{manufacturer, type, {first, type, id[0], id[1], id[2]}};
}
