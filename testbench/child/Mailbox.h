#pragma once

#include "testbench/child/Answer.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace testbench {

enum class RequestKind { Connect, Disconnect, Transaction };

// Matches a child's answers to its requests. Filled in the child's apartment and emptied by the thread that made it.
class Mailbox {
public:
    // Call before the request is sent: a parent may answer before the call returns.
    std::wstring Expect(RequestKind kind, const std::wstring& responseElement);
    void Withdraw(const std::wstring& invokeId);

    void Deliver(RequestKind kind, const std::wstring& invokeId, const std::wstring& document,
                 const std::wstring& parentVersion = {});
    void DeliverAbort(const std::wstring& reference);

    bool Has(const std::wstring& invokeId) const;
    Answer Take(const std::wstring& invokeId);
    void OnAnswer(std::function<void(const Answer&)> action);
    void OnAbortNotice(std::function<void(const std::wstring&)> action);

    std::wstring Reference() const;
    std::vector<std::wstring> Aborts() const;
    std::vector<Answer> Strays() const;

private:
    struct Expected {
        RequestKind kind;
        std::wstring responseElement;
        std::optional<Answer> answer = {};
    };

    DWORD m_reader = GetCurrentThreadId();
    mutable std::mutex m_mutex;
    std::map<std::wstring, Expected> m_expected;
    std::function<void(const Answer&)> m_action;
    std::function<void(const std::wstring&)> m_abortAction;
    std::wstring m_reference;
    std::vector<std::wstring> m_aborts;
    std::vector<Answer> m_strays;
    unsigned m_answerCount = 0;
};

} // namespace testbench
