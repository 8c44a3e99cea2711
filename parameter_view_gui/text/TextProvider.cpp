/*
 * Looks up a page's texts by asking its DTM and falling back when there is no answer. The lookups
 * share AskDtm and differ in the fallback: GetText marks the key, GetUIText takes the English
 * table, and Translate returns its input. SetSources decides who is asked, and until it is called
 * the fallbacks apply.
 */
#include "parameter_view_gui/text/TextProvider.h"

#include "platform/com/Automation.h"

#include <algorithm>

namespace gui {
namespace {

constexpr wchar_t UntranslatedMark[] = L"##";

struct BuiltInText {
    UIText id;
    const wchar_t* text;
};

// A new UIText needs a row here, or the page shows its marked key when the DTM has no translation.
// Placeholders such as {min} are returned as they stand, for the caller to fill.
constexpr BuiltInText BuiltInTexts[] = {
    {UIText::Connected, L"Connected"},
    {UIText::Disconnected, L"Disconnected"},
    {UIText::ValidModified, L"ValidModified"},
    {UIText::InvalidModified, L"InvalidModified"},
    {UIText::AllDataLoaded, L"AllDataLoaded"},
    {UIText::Default, L"Default"},
    {UIText::Communicating, L"Communication with device is in progress"},
    {UIText::DataSet, L"Data set"},
    {UIText::DataSetLocked, L"Data set locked"},
    {UIText::Device, L"Device"},
    {UIText::DeviceLocked, L"Device locked"},
    {UIText::Failure, L"Failure"},
    {UIText::FunctionalCheck, L"Functional check"},
    {UIText::OffSpecification, L"Off specification"},
    {UIText::MaintenanceRequired, L"Maintenance required"},
    {UIText::Ok, L"OK"},
    {UIText::DiagnosisDeactivated, L"Diagnosis deactivated"},
    {UIText::UnknownValidationError, L"Unknown validation error"},
    {UIText::ValueOutOfRange, L"Numeric value must be within {min} and {max}"},
    {UIText::LengthOutOfRange, L"String length must be within {min} and {max}"},
    {UIText::NotAWholeNumber, L"Input is not a valid whole number"},
    {UIText::NotAFloatingNumber, L"Input is not a valid floating number"},
    {UIText::NotDivisible, L"Input value must be divisible by {step}"},
    {UIText::ModifiedInDevice, L"Data modified in device"},
    {UIText::DirectMode, L"Direct mode"},
    {UIText::ButtonDisabled, L"This button is currently disabled!"},
    {UIText::ValueNotAvailable, L"Value is not available!"},
    {UIText::ValueRefreshing, L"This value is read from device periodically!"},
    {UIText::ValueModified, L"This value is modified!"},
    {UIText::Collapse, L"Collapse"},
    {UIText::Expand, L"Expand"},
};

} // namespace

void CTextProvider::SetSources(com::Ptr<IDTMUIServices> uiServices, com::Ptr<IDTMBaseServices> baseServices)
{
    m_uiServices = std::move(uiServices);
    m_baseServices = std::move(baseServices);
}

std::wstring CTextProvider::GetText(const std::wstring& key) const
{
    return AskDtm(key).value_or(UntranslatedMark + key);
}

std::wstring CTextProvider::GetUIText(UIText text) const
{
    // UIText::Device, which is 10, asks for "UI_TEXT_10".
    const std::wstring key = L"UI_TEXT_" + std::to_wstring(static_cast<unsigned>(text));
    const std::wstring answer = GetText(key);
    const auto* builtIn = std::ranges::find(BuiltInTexts, text, &BuiltInText::id);
    // GetText reports a missing text only through its mark, so the answer is compared with the
    // whole marked key. A translation that merely begins with "##" is kept.
    return answer == UntranslatedMark + key && builtIn != std::end(BuiltInTexts) ? builtIn->text : answer;
}

std::wstring CTextProvider::Translate(const std::wstring& text) const
{
    const std::wstring answer = GetText(text);
    // Looks at the mark alone, so an answer from the DTM that itself begins with "##" also gives
    // way to the input.
    return answer.starts_with(UntranslatedMark) ? text : answer;
}

// The sources are copied, since the page may let go of them during the call.
std::optional<std::wstring> CTextProvider::AskDtm(const std::wstring& key) const
{
    com::Bstr text;
    // Stays a failure when neither source is set, which makes the result empty.
    HRESULT result = E_POINTER;
    // The second source is asked only when the first is null. A failed call to the first doesn't
    // lead to the second.
    if (const auto uiServices = m_uiServices)
        result = uiServices->LookUpText(com::Bstr(key), text.Put());
    else if (const auto baseServices = m_baseServices)
        result = baseServices->GetText(com::Bstr(key), text.Put());
    // Success counts as an answer even if the text is empty, so no fallback replaces it.
    return SUCCEEDED(result) ? std::optional(com::ToString(text)) : std::nullopt;
}

} // namespace gui
