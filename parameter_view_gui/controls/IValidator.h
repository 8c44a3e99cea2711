#pragma once

#include <optional>
#include <string>

namespace gui {

// Checks a value against the limits that the DTM declares.
class IValidator {
public:
    virtual ~IValidator() = default;

    // Nothing for a valid value, otherwise the message for the user.
    virtual std::optional<std::wstring> Validate(const std::wstring& value) const = 0;
};

} // namespace gui
