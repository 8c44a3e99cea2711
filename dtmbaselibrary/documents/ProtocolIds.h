#pragma once

// The FDT bus categories of the protocols that we speak. Compare them without regard to case.
namespace ProtocolId {
inline constexpr wchar_t Hart[] = L"036D1498-387B-11D4-86E1-00E0987270B9";
inline constexpr wchar_t ProfibusDpv1[] = L"036D1499-387B-11D4-86E1-00E0987270B9";
} // namespace ProtocolId
