#pragma once

#include "testbench/controller/Controller.h"
#include "testbench/frame/Dtm.h"

// The shipped DTMs, set up as an engineer would for the simulated controller.
namespace testbench {

namespace prog_id {
inline constexpr wchar_t Ketlar[] = L"Ketlar.DTMCore";
inline constexpr wchar_t Ostrin[] = L"Ostrin.DTMCore";
inline constexpr wchar_t Brunmak[] = L"Brunmak.DTMCore";
inline constexpr wchar_t Halvex[] = L"VormoProfibusCaltaRedundantRemote.DTMCore";
} // namespace prog_id

// The one function of each.
inline constexpr long ParameterViewFunction = 1;

// Where the controller is expected to have its PROFINET heads.
inline constexpr wchar_t HeadA[] = L"127.0.0.2";
inline constexpr wchar_t HeadB[] = L"127.0.0.3";

std::wstring SlotName(int slot);
std::wstring ChannelName(int slot, int channel);

// Each takes a configured DTM and throws when it refuses.

// Stores the controller's address, and a head's own. Until then an Ethernet DTM would dial its default address.
void PointAt(Dtm& dtm, const Controller& controller);
// PointAt, then SetCommunication.
void Link(Dtm& dtm, const Controller& controller);
// For the PROFIBUS head.
void LinkBelow(Dtm& head, IFdtCommunication* parent, int busAddress);

} // namespace testbench
