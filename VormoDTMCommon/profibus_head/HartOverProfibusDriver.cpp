#include "VormoDTMCommon/profibus_head/HartOverProfibusDriver.h"

#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/StringUtilities.h"

namespace profibus_head {
namespace {

// Both a write and a read put two bytes of the head's own in front of the HART frame.
constexpr std::uint8_t RequestHeader[] = {0x00, 0x05};
constexpr size_t HeaderSize = std::size(RequestHeader);

// The first byte of a read. Any other value is "no answer yet".
enum class HeadStatus : std::uint8_t { Error = 0, Busy = 3, Ready = 4 };

constexpr int MaximumReads = 10;
constexpr std::chrono::milliseconds PauseTime{300};

HeadStatus GetAnswerStatus(const std::wstring& hexAnswer)
{
    constexpr int HexBase = 16;
    return HeadStatus{CConversions::to_byte(CStringUtilities::SubString(hexAnswer, 0, 2), HexBase)};
}

} // namespace

HartOverProfibusDriver::HartOverProfibusDriver(IDTMStatus& status, IFdtInterfaceAccess& access,
                                               const CMasterSlaveBusInfo& busInformation, IClock& clock)
    : CCommunicationProvider(status, access), m_status(status), m_busInformation(busInformation), m_clock(clock)
{}

std::optional<HartReply> HartOverProfibusDriver::SendCommand(const ChannelAddress& channel, ByteSpan hartFrame)
{
    const DPV1Record record{channel.slot, channel.channel};
    m_lostTheWay = false;
    Connect();
    if (!m_dpv1.IsConnected()) {
        m_lostTheWay = true;
        return std::nullopt;
    }
    if (!HartWrite(record, hartFrame))
        return std::nullopt;
    const std::optional<Bytes> answer = HartRead(record);
    return answer && answer->size() > HeaderSize ? ParseHartReply(ByteSpan(*answer).subspan(HeaderSize)) : std::nullopt;
}

bool HartOverProfibusDriver::TestConnection()
{
    Connect();
    const bool connected = m_dpv1.IsConnected();
    Disconnect();
    return connected;
}

bool HartOverProfibusDriver::Disconnect()
{
    try {
        m_dpv1.Disconnect();
    } catch (const CBaseException& error) {
        // The parent has kept the connection, and said why in a document that is no answer for a child.
        if (error.GetErrorCode() != ErrorCode::FdtCommunicationError)
            throw;
        LogException(m_status.GetTag(), error);
    }
    return !m_dpv1.IsConnected();
}

void HartOverProfibusDriver::Pause()
{
    m_clock.Sleep(PauseTime);
}

void HartOverProfibusDriver::Connect()
{
    if (m_dpv1.IsConnected())
        return;
    Pause();
    Try("HartOverProfibusDriver::Connect", L"connecting",
        [this] { m_dpv1.Connect({.busAddress = m_busInformation.GetBusAddress()}); });
}

bool HartOverProfibusDriver::HartWrite(DPV1Record record, ByteSpan hartFrame)
{
    Bytes data(hartFrame.begin(), hartFrame.end());
    data.insert(data.begin(), std::begin(RequestHeader), std::end(RequestHeader));
    return Try("HartOverProfibusDriver::HartWrite", L"writing", [&] { m_dpv1.Write(record, data); });
}

std::optional<Bytes> HartOverProfibusDriver::HartRead(DPV1Record record)
{
    const CLocation location = "HartOverProfibusDriver::HartRead";
    for (int read = 0; read < MaximumReads; ++read) {
        std::wstring answer;
        if (!Try(location, L"reading", [&] { answer = m_dpv1.Read(record); }))
            return std::nullopt;
        switch (GetAnswerStatus(answer)) {
        case HeadStatus::Ready: return CConversions::to_byte_array(answer);
        case HeadStatus::Busy: Pause(); break;
        case HeadStatus::Error:
            GetLogger().Log(LogLevel::Error, m_status.GetTag(), location,
                            L"There is an error in the following response: " + answer);
            return std::nullopt;
        }
    }
    GetLogger().Log(LogLevel::Trace, m_status.GetTag(), location, L"Exceeded retries");
    return std::nullopt;
}

// A DPV1 error is the head's own answer, which came the whole way; any other failure lost the way to the head.
bool HartOverProfibusDriver::Try(const CLocation& location, const std::wstring& activity,
                                 const std::function<void()>& work)
{
    std::wstring message;
    bool headAnswered = false;
    try {
        work();
        return true;
    } catch (const CBaseException& error) {
        message = L"Error " + activity + L": " + CConversions::to_string(static_cast<int>(error.GetErrorCode())) +
                  L" " + error.GetDescription();
        headAnswered = error.GetErrorCode() == ErrorCode::Dpv1Error;
    } catch (...) {
        message = L"Unknown error when " + activity + L"!";
    }
    GetLogger().Log(LogLevel::Error, m_status.GetTag(), location, message);
    m_lostTheWay = !headAnswered;
    return false;
}

} // namespace profibus_head
