/*
 * Pairs answers with requests by invoke id. Expect makes an entry, Deliver fills it, and Take or
 * Withdraw removes it; what fits no open entry is kept as a stray answer. One mutex guards the
 * state that the child's apartment and the reading thread share, and it is released before an
 * action runs.
 */
#include "testbench/child/Mailbox.h"

#include "testbench/frame/MessageLoop.h"

#include <atomic>

namespace testbench {

std::wstring Mailbox::Expect(RequestKind kind, const std::wstring& responseElement)
{
    static std::atomic<unsigned> requestCount = 0; // of all children, so that a misdirected answer is a stray one
    std::wstring invokeId = L"request-" + std::to_wstring(++requestCount);
    const std::lock_guard lock(m_mutex);
    m_expected.emplace(invokeId, Expected{kind, responseElement});
    return invokeId;
}

void Mailbox::Withdraw(const std::wstring& invokeId)
{
    const std::lock_guard lock(m_mutex);
    // An answer may have come in while the request was being refused. Nobody will take it any
    // more, so it is kept as a stray one.
    if (const auto request = m_expected.extract(invokeId); request && request.mapped().answer)
        m_strays.push_back(*request.mapped().answer);
}

void Mailbox::Deliver(RequestKind kind, const std::wstring& invokeId, const std::wstring& document,
                      const std::wstring& parentVersion)
{
    std::unique_lock lock(m_mutex);
    const auto found = m_expected.find(invokeId);
    // Null for an unknown id and also for a second answer, so the first one is never overwritten.
    Expected* expected = found == m_expected.end() || found->second.answer ? nullptr : &found->second;

    Answer answer = ParseAnswer(document, expected ? expected->responseElement : L"*");
    answer.parentVersion = parentVersion;
    answer.thread = GetCurrentThreadId();
    answer.arrival = ++m_answerCount;
    if (!expected) {
        m_strays.push_back(answer);
    } else {
        // A disconnect answer to a transaction, for example, is Malformed however good its
        // document is.
        if (kind != expected->kind)
            answer.outcome = Outcome::Malformed;
        if (kind == RequestKind::Connect && answer.Ok())
            m_reference = answer.reference;
        expected->answer = answer;
    }

    // The action may send a request, which locks this mutex again in Expect. It is therefore
    // copied and called after unlocking.
    const auto action = m_action;
    lock.unlock();
    if (action)
        action(answer);
    // Wakes the thread that made the mailbox, which may be pumping messages until Has turns true.
    Wake(m_reader);
}

void Mailbox::DeliverAbort(const std::wstring& reference)
{
    std::unique_lock lock(m_mutex);
    m_aborts.push_back(reference);
    const auto action = m_abortAction;
    lock.unlock();
    if (action)
        action(reference);
    Wake(m_reader);
}

bool Mailbox::Has(const std::wstring& invokeId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_expected.find(invokeId);
    return found != m_expected.end() && found->second.answer;
}

// Call it only when Has is true: at and value throw if there is no entry or no answer. The entry
// goes with the answer, so a second call throws.
Answer Mailbox::Take(const std::wstring& invokeId)
{
    const std::lock_guard lock(m_mutex);
    Answer answer = std::move(m_expected.at(invokeId).answer.value());
    m_expected.erase(invokeId);
    return answer;
}

void Mailbox::OnAnswer(std::function<void(const Answer&)> action)
{
    const std::lock_guard lock(m_mutex);
    m_action = std::move(action);
}

void Mailbox::OnAbortNotice(std::function<void(const std::wstring&)> action)
{
    const std::lock_guard lock(m_mutex);
    m_abortAction = std::move(action);
}

std::wstring Mailbox::Reference() const
{
    const std::lock_guard lock(m_mutex);
    return m_reference;
}

std::vector<std::wstring> Mailbox::Aborts() const
{
    const std::lock_guard lock(m_mutex);
    return m_aborts;
}

std::vector<Answer> Mailbox::Strays() const
{
    const std::lock_guard lock(m_mutex);
    return m_strays;
}

} // namespace testbench
