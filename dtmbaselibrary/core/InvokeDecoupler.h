#pragma once

#include <functional>

class CInvokeDecoupler {
public:
    // Runs the work in an apartment of its own and doesn't wait, so the work must own all that it uses.
    // What it throws is logged. False when there is no work or no thread for it.
    static bool Invoke(std::function<void()> work);
};
