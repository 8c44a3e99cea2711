#pragma once

#include "dtmbaselibrary/foundation/BaseException.h"
#include "dtmbaselibrary/foundation/Logger.h"

#include <concepts>
#include <type_traits>

// The standard catch sequence in its three forms. Each runs the work and deals with whatever it throws.

// These two may be called only while an exception is being handled.
CBaseException ConvertCurrentException(const CLocation& location);
void LogCurrentException(const std::wstring& source, const CLocation& location) noexcept;

// The error record of a collected exception.
void LogException(const std::wstring& source, const CBaseException& error) noexcept;

// Log form: writes one error record and lets nothing escape. True when the work ended normally.
// The source is the DTM's tag or a function that fetches it. Most callers give "" as the location.
template <class Source, std::invocable Work>
bool LogErrors(const Source& source, const CLocation& location, Work&& work) noexcept
{
    try {
        work();
        return true;
    } catch (...) {
        if constexpr (std::invocable<Source>) {
            std::wstring text;
            LogErrors(L"", location, [&] { text = source(); });
            LogCurrentException(text, location);
        } else {
            LogCurrentException(source, location);
        }
        return false;
    }
}

// Rethrow form: returns what the work returns. Only CBaseException leaves, with the location in front of its trace.
template <std::invocable Work>
decltype(auto) RethrowErrors(const CLocation& location, Work&& work)
{
    try {
        return work();
    } catch (...) {
        throw ConvertCurrentException(location);
    }
}

// Collect form: returns what the rethrow form would throw, or an exception that is not set.
template <std::invocable Work>
[[nodiscard]] CBaseException CollectErrors(const CLocation& location, Work&& work)
{
    try {
        work();
        return {};
    } catch (...) {
        return ConvertCurrentException(location);
    }
}
