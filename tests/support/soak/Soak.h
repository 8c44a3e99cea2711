#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// How often a run repeats: briefly among the other tests, and at length under `./dev soak`.
size_t Rounds(size_t brief, size_t atLength);

// Keeps the watchdog off a long run. A round that takes more than its usual minute still counts as a hang.
void StartRound();

// The same numbers each time, unless SOAK_SEED says otherwise.
class Dice {
public:
    Dice();

    size_t Below(size_t limit) { return m_generator() % limit; }
    bool OneIn(size_t count) { return Below(count) == 0; }

    template <class Range>
    auto& Pick(Range& range)
    {
        return range[Below(std::size(range))];
    }

    // Keeps the length.
    void Corrupt(std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> Mutate(std::vector<std::uint8_t> bytes);
    // Most of the changes leave a document well-formed, so that it gets past the parser.
    std::wstring Mutate(std::wstring document);

private:
    template <class Sequence>
    void CutOrRepeat(Sequence& sequence);
    void ReplaceBetween(std::wstring& text, std::wstring_view opening, std::wstring_view closing,
                        const std::wstring& with);

    std::mt19937 m_generator;
};
