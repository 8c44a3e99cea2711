#pragma once

#include <string>

// A request to the parent DTM and, once it has ended, its answer.
struct CRequestRecord {
    // Any is for a record that only waits, and goes by its invoke id alone.
    enum class Kind { Connect, Disconnect, Transaction, Any };

    Kind kind = Kind::Any;
    std::wstring invokeId = {};
    std::wstring request = {};
    bool keepPending = false; // the request stays open for further answers

    std::wstring response = {};
    bool answered = false;
    bool aborted = false;

    void SetResponse(const std::wstring& text);
    void MarkAborted();
    bool Matches(const CRequestRecord& waiting) const;
};
