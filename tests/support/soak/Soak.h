#pragma once

#include "platform/com/Ptr.h"

#include <oaidl.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// How often a run repeats: briefly among the other tests, and at length under `./dev soak`.
size_t Rounds(size_t brief, size_t atLength);

// Keeps the watchdog off a long run. A round that takes more than its usual minute still counts as a hang.
void StartRound();

// The FDT and companion type libraries, loaded for as long as this lives. Wine's marshaller loads a library for its
// first proxy and unloads it with its last; a run that makes and drops proxies on many threads at once would otherwise
// have Wine unload a library while another thread is reading it (seen as an access violation inside OLEAUT32). Held
// loaded, the libraries also keep the heap still, as Wine frees a library's blocks only when it unloads it.
class HeldTypeLibraries {
public:
    HeldTypeLibraries();

private:
    com::Ptr<ITypeLib> m_fdt, m_companion;
};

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
