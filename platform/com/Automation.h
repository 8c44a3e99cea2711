#pragma once

#include "platform/com/Error.h"

#include <string>
#include <string_view>
#include <utility>

namespace com {

// Owns a BSTR. A temporary serves as an argument: `frame->Call(Bstr(text), result.Put())`.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::wstring_view text);
    Bstr(Bstr&& other) noexcept : m_text(other.Detach()) {}
    Bstr& operator=(Bstr other) noexcept;
    ~Bstr() { SysFreeString(m_text); }

    operator BSTR() const { return m_text; }
    BSTR* Put();
    [[nodiscard]] BSTR Detach() { return std::exchange(m_text, nullptr); }

private:
    BSTR m_text = nullptr;
};

using Variant = _variant_t;

// A null BSTR is the empty text.
std::wstring ToString(BSTR text);
// Throws when the value has no text form.
std::wstring ToString(const VARIANT& value);
// In registry form, with braces.
std::wstring ToString(const GUID& id);

Variant TextVariant(std::wstring_view text);

constexpr VARIANT_BOOL ToVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

constexpr bool IsVariantTrue(VARIANT_BOOL value)
{
    return value == VARIANT_TRUE;
}

} // namespace com
