#pragma once

#include <windows.h>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace testbench {

enum class Outcome {
    Response,           // the response that belongs to the request
    CommunicationError, // a CommunicationError document
    Malformed,          // neither, or delivered through the wrong method
    Refused,            // the channel did not accept the request
    Unanswered,         // nothing arrived in time
};

// What became of one request of a child DTM.
struct Answer {
    Outcome outcome = Outcome::Unanswered;
    std::wstring document;
    std::wstring error;     // the kind of a CommunicationError: "noConnection", "unknownError" and so on
    std::wstring reference; // the communication reference
    std::vector<std::uint8_t> data;
    unsigned responseCode = 0;  // HART: the first status byte
    unsigned deviceStatus = 0;  // HART: the second
    std::wstring errorCode;     // DPV1: only zeros mean success
    std::wstring parentVersion; // the version document of a connect answer through IFdtCommunicationEvents2
    DWORD thread = 0;           // on which it arrived
    unsigned arrival = 0;       // its place among the child's answers, from 1

    bool Ok() const { return outcome == Outcome::Response; }
};

// Reads an answer whose root should hold the given element, named as in a query: "ReadResponse[@slot='1']".
Answer ParseAnswer(const std::wstring& document, const std::wstring& responseElement);

std::ostream& operator<<(std::ostream& stream, Outcome outcome);
std::ostream& operator<<(std::ostream& stream, const Answer& answer);

} // namespace testbench
