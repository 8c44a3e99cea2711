/*
 * Checks text against a declared minimum, maximum and step, with one template serving four kinds
 * of number. The notation supplies the number type, the reading and the display of limits. Limits
 * are parsed once in the constructor, while each Validate parses the text anew and returns the
 * message of the first check that fails. The text resource is held by reference and must outlive
 * the validator.
 */
#pragma once

#include "parameter_view_gui/controls/IValidator.h"
#include "parameter_view_gui/text/ITextResource.h"
#include "parameter_view_gui/text/Strings.h"
#include "parameter_view_gui/text/ValueConversions.h"
#include "platform/com/Error.h"

#include <limits>

namespace gui {

// The limits as the DTM wrote them. An empty one sets no limit.
struct DeclaredRange {
    std::wstring min;
    std::wstring max;
    std::wstring step;
};

// A notation says how one kind of number is read, and how a limit is shown in a message.
struct SignedNotation {
    using Number = int64_t;
    static constexpr bool HasStep = true;
    static Number Read(const std::wstring& text) { return TextToInt64(text); }
    static std::wstring Show(Number limit, const std::wstring&) { return Int64ToText(limit); }
};

struct UnsignedNotation {
    using Number = uint64_t;
    static constexpr bool HasStep = true;
    static Number Read(const std::wstring& text) { return TextToUInt64(text); }
    static std::wstring Show(Number limit, const std::wstring&) { return UInt64ToText(limit); }
};

struct FloatingNotation {
    using Number = double;
    static constexpr bool HasStep = false;
    static Number Read(const std::wstring& text) { return TextToDouble(text); }
    static std::wstring Show(Number limit, const std::wstring&) { return DoubleToText(limit); }
};

struct Base2Notation {
    using Number = uint32_t;
    static constexpr bool HasStep = false;
    static Number Read(const std::wstring& text) { return TextToULong(text, Binary); }
    // The limit is shown as declared, because the user types in binary too: a limit of 1010 is
    // compared as 10 but appears as 1010.
    static std::wstring Show(Number, const std::wstring& declared) { return declared; }
};

// Accepts a number between two limits that is a multiple of the step. Its constructor throws for an unreadable limit.
template <class Notation>
class CRangeValidator final : public IValidator {
    using Number = typename Notation::Number;
    using Limits = std::numeric_limits<Number>;

public:
    // Empty limits become the ends of the number type, infinities for double, so the comparison in
    // Validate needs no special case. An empty step becomes 0, which turns that check off.
    CRangeValidator(const DeclaredRange& range, const ITextResource& texts)
        : m_declared(range), m_texts(texts),
          m_min(ReadOr(range.min, Limits::has_infinity ? -Limits::infinity() : Limits::lowest())),
          m_max(ReadOr(range.max, Limits::has_infinity ? Limits::infinity() : Limits::max())),
          m_step(Notation::HasStep ? ReadOr(range.step, 0) : 0)
    {}

    std::optional<std::wstring> Validate(const std::wstring& text) const override
    {
        Number value{};
        // Guard turns an exception from Read into a failed HRESULT, so unreadable input ends in a
        // message for the user.
        if (FAILED(com::Guard([&] { value = Notation::Read(text); })))
            return m_texts.GetUIText(Limits::is_integer ? UIText::NotAWholeNumber : UIText::NotAFloatingNumber);
        const bool inRange = m_min <= value && value <= m_max; // false for a NaN
        if (!inRange)
            return RangeMessage();
        // The constexpr test keeps the % operator away from double, for which it wouldn't compile.
        // Multiples count from zero and not from the minimum: with minimum 1 and step 5, 6 is
        // refused and 10 passes. Testing for a step above 0 also prevents a division by zero.
        if constexpr (Notation::HasStep) {
            if (m_step > 0 && value % m_step != 0)
                return ReplaceFirst(m_texts.GetUIText(UIText::NotDivisible), L"{step}",
                                    Notation::Show(m_step, m_declared.step));
        }
        return std::nullopt;
    }

private:
    static Number ReadOr(const std::wstring& text, Number fallback)
    {
        return text.empty() ? fallback : Notation::Read(text);
    }

    std::wstring RangeMessage() const
    {
        const std::wstring withMin =
            ReplaceFirst(m_texts.GetUIText(UIText::ValueOutOfRange), L"{min}", Notation::Show(m_min, m_declared.min));
        return ReplaceFirst(withMin, L"{max}", Notation::Show(m_max, m_declared.max));
    }

    DeclaredRange m_declared;
    const ITextResource& m_texts;
    Number m_min;
    Number m_max;
    Number m_step;
};

using CValidatorNumericRange = CRangeValidator<SignedNotation>;
using CValidatorNumericRangeUnsigned = CRangeValidator<UnsignedNotation>;
using CValidatorNumericRange_double = CRangeValidator<FloatingNotation>;
using CValidatorNumericRangeBase2 = CRangeValidator<Base2Notation>;

} // namespace gui
