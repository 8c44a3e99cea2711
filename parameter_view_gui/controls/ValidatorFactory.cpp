/*
 * Picks a range validator from the type, edit format and value type in an element's XML, and turns
 * any failure on the way into a null result.
 */
#include "parameter_view_gui/controls/ValidatorFactory.h"

#include "parameter_view_gui/controls/RangeValidator.h"
#include "parameter_view_gui/text/XmlFunctions.h"

namespace gui {
namespace {

std::unique_ptr<IValidator> CreateDeclared(const xml::Node& element, const ITextResource& texts)
{
    const xml::Node validator = element.Select(L"./Validator");
    if (!validator)
        return nullptr;
    const std::wstring type = GetNodeText(validator, L"./@type");
    const DeclaredRange range{GetNodeText(validator, L"./@min"), GetNodeText(validator, L"./@max"),
                              GetNodeText(validator, L"./@step")};

    if (type == L"numericRange_double")
        return std::make_unique<CValidatorNumericRange_double>(range, texts);
    if (type != L"numericRange")
        return nullptr;
    // The binary format is tested before the value type, so an unsigned value edited as "%b" gets
    // the base 2 validator.
    if (GetNodeText(element, L"./@editFormat") == L"%b")
        return std::make_unique<CValidatorNumericRangeBase2>(range, texts);
    if (GetNodeText(element, L"./@valueType").starts_with(L"EUInt"))
        return std::make_unique<CValidatorNumericRangeUnsigned>(range, texts);
    return std::make_unique<CValidatorNumericRange>(range, texts);
}

} // namespace

std::unique_ptr<IValidator> CValidatorFactory::CreateValidator(const xml::Node& element) const
{
    std::unique_ptr<IValidator> validator;
    // A limit that can't be read throws in the validator's constructor, before the assignment, so
    // the pointer stays null and the control goes unvalidated.
    com::Guard([&] { validator = CreateDeclared(element, m_texts); });
    return validator;
}

} // namespace gui
