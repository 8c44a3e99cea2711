/*
 * Reads an answer document into an Answer and prints outcomes as text. ParseAnswer looks for a
 * communication error first, then for the expected element, and only then reads the fields. The
 * byte converters report bad text by throwing std::invalid_argument, which ParseAnswer turns into
 * a Malformed outcome.
 */
#include "testbench/child/Answer.h"

#include "platform/xml/Document.h"
#include "testbench/frame/Utf8.h"

#include <array>
#include <charconv>
#include <ostream>
#include <stdexcept>

namespace testbench {
namespace {

// Indexed by the enumerator's value, so the order must follow Outcome.
constexpr std::array OutcomeNames = {"Response", "CommunicationError", "Malformed", "Refused", "Unanswered"};
constexpr int Decimal = 10;
constexpr int Hexadecimal = 16;

// A missing node reads as empty text, the same as an empty attribute.
std::wstring Value(const xml::Node& document, std::wstring_view query)
{
    const xml::Node node = document.Select(query);
    return node ? node.Value() : std::wstring();
}

std::uint8_t ToByte(std::wstring_view wideText, int base)
{
    const std::string text = ToUtf8(wideText);
    const char* end = text.data() + text.size();
    std::uint8_t byte = 0;
    // Comparing both the end and the error code demands that the whole text is one number that
    // fits: "1G" in base 16 stops early, "256" in base 10 overflows and empty text has no digits,
    // so all three throw.
    if (std::from_chars(text.data(), end, byte, base) != std::from_chars_result{end, {}})
        throw std::invalid_argument(text);
    return byte;
}

std::vector<std::uint8_t> ToBytes(std::wstring_view text)
{
    // Otherwise the last digit would pass as a byte of its own: "A1F" would give A1 and 0F.
    if (text.size() % 2 != 0)
        throw std::invalid_argument(ToUtf8(text));
    std::vector<std::uint8_t> bytes;
    for (; !text.empty(); text.remove_prefix(2))
        bytes.push_back(ToByte(text.substr(0, 2), Hexadecimal));
    return bytes;
}

void ReadResponse(const xml::Node& document, Answer& answer)
{
    answer.reference = Value(document, L"//@communicationReference");
    answer.errorCode = Value(document, L"//@errorCode");
    answer.data = ToBytes(Value(document, L"//@byteArray"));
    // Without a Status element both codes stay 0. With one, both values are required, because
    // ToByte throws on empty text.
    if (document.Select(L"//Status")) {
        answer.deviceStatus = ToByte(Value(document, L"//Status/@deviceStatus"), Decimal);
        answer.responseCode = ToByte(Value(document, L"//Status/*/@value"), Decimal);
    }
}

} // namespace

Answer ParseAnswer(const std::wstring& document, const std::wstring& responseElement)
{
    Answer answer{.outcome = Outcome::Malformed, .document = document};
    const auto parsed = xml::Document::Parse(document);
    if (!parsed)
        return answer;
    // An error attribute anywhere in the document wins, even if the expected element is there too.
    if (const xml::Node error = parsed.Select(L"//@communicationError")) {
        answer.outcome = Outcome::CommunicationError;
        answer.error = error.Value();
    } else if (parsed.Select(L"/FDT/" + responseElement)) {
        try {
            ReadResponse(parsed, answer);
            // Set only once every field has converted. After a throw, the fields read so far stay
            // filled.
            answer.outcome = Outcome::Response;
        } catch (const std::invalid_argument&) {
            answer.outcome = Outcome::Malformed;
        }
    }
    return answer;
}

std::ostream& operator<<(std::ostream& stream, Outcome outcome)
{
    return stream << OutcomeNames.at(static_cast<size_t>(outcome));
}

std::ostream& operator<<(std::ostream& stream, const Answer& answer)
{
    return stream << answer.outcome << (answer.document.empty() ? "" : ": ") << ToUtf8(answer.document);
}

} // namespace testbench
