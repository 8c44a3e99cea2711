#pragma once

#include "platform/com/Module.h"

#include <memory>
#include <vector>

namespace win {

// Marks a call from outside into our windows or their objects; every Window handler runs in one.
// Whoever we call may destroy the objects further up the stack. Their owner gives them to Retire instead.
class HandlerScope {
public:
    HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
    ~HandlerScope();

    // Lets go of the object when the thread's outermost scope ends, or at once when there is none.
    static void Retire(std::shared_ptr<void> object);

private:
    com::ModuleLock m_moduleLock;
    std::vector<std::shared_ptr<void>> m_retired;
};

} // namespace win
