#include "platform/window/HandlerScope.h"

#include <utility>

namespace win {
namespace {

thread_local HandlerScope* outermostScope = nullptr;

} // namespace

HandlerScope::HandlerScope()
{
    if (!outermostScope)
        outermostScope = this;
}

HandlerScope::~HandlerScope()
{
    if (outermostScope != this)
        return;
    // In the order of retirement, and a destructor may retire more.
    while (!m_retired.empty()) {
        for (std::shared_ptr<void>& object : std::exchange(m_retired, {}))
            object.reset();
    }
    outermostScope = nullptr;
}

void HandlerScope::Retire(std::shared_ptr<void> object)
{
    if (outermostScope)
        outermostScope->m_retired.push_back(std::move(object));
}

} // namespace win
