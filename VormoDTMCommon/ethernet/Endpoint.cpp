#include "VormoDTMCommon/ethernet/Endpoint.h"

#include "dtmbaselibrary/foundation/Conversions.h"
#include "platform/com/Error.h"

#include <bit>
#include <winsock2.h>

std::optional<Ipv4Address> ParseIpv4Address(const std::wstring& text)
{
    // inet_addr reads a blank text as 0.0.0.0.
    if (text.empty() || text.front() < L'0' || text.front() > L'9')
        return std::nullopt;
    const unsigned long address = inet_addr(CConversions::to_ansi(text).c_str());
    return address == INADDR_NONE ? std::nullopt : std::optional(std::bit_cast<Ipv4Address>(address));
}

std::optional<std::uint16_t> ParsePort(const std::wstring& text)
{
    constexpr int BaseByPrefix = 0;
    unsigned long port = 0;
    com::Guard([&] { port = CConversions::to_ulong(text, BaseByPrefix); });
    return port == 0 || port > UINT16_MAX ? std::nullopt : std::optional(static_cast<std::uint16_t>(port));
}
