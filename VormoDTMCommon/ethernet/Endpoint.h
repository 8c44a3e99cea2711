#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

using Ipv4Address = std::array<std::uint8_t, 4>;

struct Endpoint {
    Ipv4Address address;
    std::uint16_t port;
};

// In any form that inet_addr takes.
std::optional<Ipv4Address> ParseIpv4Address(const std::wstring& text);
// 1 to 65535, written as in C: 1234, 0x4D2 or 02322.
std::optional<std::uint16_t> ParsePort(const std::wstring& text);
