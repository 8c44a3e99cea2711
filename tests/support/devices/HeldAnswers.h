#pragma once

#include "platform/threading/Event.h"
#include "testbench/child/ChildDtm.h"

namespace testbench {

// Keeps a child's apartment inside the delivery of its answers until LetGo, so that the answers behind the first wait
// on the DTM's finishing worker. It must outlive the child's answers.
class HeldAnswers {
public:
    explicit HeldAnswers(ChildDtm& child)
    {
        child.OnAnswer([this](const Answer&) {
            m_delivering.Set();
            m_letGo.Wait(DWORD(DefaultTimeout.count()));
        });
    }

    bool IsDelivering() const { return m_delivering.Wait(0); }
    void LetGo() const { m_letGo.Set(); }

private:
    const win::Event m_delivering{win::Event::Kind::ManualReset};
    const win::Event m_letGo{win::Event::Kind::ManualReset};
};

} // namespace testbench
