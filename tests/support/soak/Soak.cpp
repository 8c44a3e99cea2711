/*
 * Supplies long randomized tests with their number of rounds and with damaged input. Dice draws
 * everything from one generator, so a seed repeats a run exactly as long as the same draws are
 * made in the same order; a draw added or moved changes what follows it. Bytes are overwritten,
 * cut or repeated, while documents mostly get one attribute value replaced.
 */
#include "tests/support/soak/Soak.h"

#include "tests/support/Watchdog.h"

namespace {

// These go into attributes as they stand, so quotes and control characters are written as
// references and the document can stay well-formed.
const std::wstring AwkwardValues[] = {
    L"",
    L" ",
    L"0",
    L"1",
    L"-1",
    L"255",
    L"256",
    L"65536",
    L"2147483648",
    L"-2147483648",
    L"21000000000000000000",
    L"1e99",
    L"0G",
    L"ABC",
    L"true",
    L"{A}",
    L"&apos;]|//*[&quot;",
    L"&#10;&#x10FFFF;",
    std::wstring(600, L'F'),
};

constexpr std::uint8_t AwkwardBytes[] = {0, 1, 2, 6, 9, 13, 0x7F, 0x80, 0xFF};

} // namespace

size_t Rounds(size_t brief, size_t atLength)
{
    // It is enough that the variable is set; its value isn't looked at.
    return std::getenv("SOAK_LONG") ? atLength : brief;
}

void StartRound()
{
    Watchdog::Allow(std::chrono::minutes(1));
}

// Without SOAK_SEED the seed is 1. A value that doesn't start with a number makes stoul throw.
Dice::Dice() : m_generator(std::getenv("SOAK_SEED") ? std::stoul(std::getenv("SOAK_SEED")) : 1) {}

void Dice::Corrupt(std::vector<std::uint8_t>& bytes)
{
    // Makes one to three changes, which may hit the same byte twice. An empty vector is left
    // alone, because Pick would divide by its size of zero.
    for (size_t left = 1 + Below(3); left > 0 && !bytes.empty(); --left)
        Pick(bytes) = OneIn(2) ? Pick(AwkwardBytes) : static_cast<std::uint8_t>(m_generator());
}

std::vector<std::uint8_t> Dice::Mutate(std::vector<std::uint8_t> bytes)
{
    OneIn(4) ? CutOrRepeat(bytes) : Corrupt(bytes);
    return bytes;
}

std::wstring Dice::Mutate(std::wstring document)
{
    // One quote style is assumed for the whole document, namely double quotes as soon as one
    // attribute uses them.
    const std::wstring quote = document.find(L"=\"") != document.npos ? L"\"" : L"'";
    // The size is tested before each change, since a cut may have emptied the document and the
    // draws below need at least one character.
    for (size_t left = 1 + Below(2); left > 0 && !document.empty(); --left) {
        switch (Below(8)) {
        case 0: CutOrRepeat(document); break;
        case 1: Pick(document) = static_cast<wchar_t>(OneIn(2) ? Below(128) : m_generator()); break;
        case 2: ReplaceBetween(document, L" ", L"=", L"renamed"); break;
        case 3: ReplaceBetween(document, L"<", L"/>", L"Other"); break;
        // Cases 4 to 7 end here, so half of the changes on average replace an attribute's value.
        default: ReplaceBetween(document, L"=" + quote, quote, Pick(AwkwardValues));
        }
    }
    return document;
}

template <class Sequence>
void Dice::CutOrRepeat(Sequence& sequence)
{
    // Both start and length may reach the end, and the length may be zero, which changes nothing.
    // From "ABCD" with start 1 and length 2, erasing gives "AD" and repeating gives "ABCBCD". The
    // piece is a copy, because inserting a sequence's own range into itself isn't allowed.
    const size_t start = Below(sequence.size() + 1);
    const Sequence piece(sequence.begin() + start, sequence.begin() + start + Below(sequence.size() - start + 1));
    if (OneIn(2))
        sequence.erase(sequence.begin() + start, sequence.begin() + start + piece.size());
    else
        sequence.insert(sequence.begin() + start, piece.begin(), piece.end());
}

void Dice::ReplaceBetween(std::wstring& text, std::wstring_view opening, std::wstring_view closing,
                          const std::wstring& with)
{
    // Searching from a random place lets later occurrences be hit too. If either mark is missing
    // from there on, the text stays as it is. The start is computed even from npos, but isn't used
    // unless the opening was found.
    const size_t opened = text.find(opening, Below(text.size()));
    const size_t start = opened + opening.size();
    if (const size_t end = text.find(closing, start); opened != text.npos && end != text.npos)
        text.replace(start, end - start, with);
}
