/*
 * Each builder returns a finished document as text and keeps no state. Connecting needs only the
 * child's options; the requests after it name their connection by its communication reference.
 */
#pragma once

#include "testbench/child/ChildOptions.h"

#include <cstdint>
#include <span>
#include <string>

// The documents that a child DTM sends to its parent.
namespace testbench {

const wchar_t* ProtocolId(Protocol protocol);

std::wstring ConnectRequest(const ChildOptions& child);
std::wstring DisconnectRequest(const ChildOptions& child, const std::wstring& reference);
std::wstring AbortRequest(const std::wstring& reference);
// For HART, while the two record requests below are for PROFIBUS.
std::wstring CommandRequest(const std::wstring& reference, std::uint8_t command, std::span<const std::uint8_t> data);
std::wstring ReadRequest(const std::wstring& reference, std::uint8_t slot, std::uint8_t index);
std::wstring WriteRequest(const std::wstring& reference, std::uint8_t slot, std::uint8_t index,
                          std::span<const std::uint8_t> data);

std::wstring ParameterDocument(const ChildOptions& child);

} // namespace testbench
