#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

enum class DtmState {
    Up = 0,
    NewCreated = 1,
    NewEnabled = 2,
    ExistingCreated = 3,
    Running = 4,
    Configured = 5,
    GoingOffline = 6,
    Online = 7,
    GoingOnline = 8,
    Destroyed = 9,
    CommunicationSet = 10,
    Zombie = 11,
};

// The states in which something is allowed.
class DtmStates {
public:
    constexpr DtmStates(std::initializer_list<DtmState> states)
    {
        for (const DtmState state : states)
            m_bits |= Bit(state);
    }

    constexpr bool Contains(DtmState state) const { return (m_bits & Bit(state)) != 0; }

private:
    static constexpr std::uint32_t Bit(DtmState state)
    {
        return state >= DtmState::Up && state <= DtmState::Zombie ? 1U << static_cast<unsigned>(state) : 0;
    }

    std::uint32_t m_bits = 0;
};

std::wstring StateToString(DtmState state);

// True while the DTM's communication is set, whether or not it is online.
bool IsCommunicationState(DtmState state);
