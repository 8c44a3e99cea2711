#include "VormoDTMCommon/family/ViewDataDocument.h"

#include "dtmbaselibrary/foundation/Conversions.h"

CViewDataDocument::CViewDataDocument() : m_document(xml::Document::Create())
{
    m_document.Append(m_document.CreateElement(L"ViewData"));
}

xml::Node CViewDataDocument::SetControlData(const std::wstring& tag, const std::wstring& value,
                                            const std::wstring& unit, Editable editable, bool modified)
{
    m_lastControl = m_document.Root().Append(m_document.CreateElement(L"ControlData"));
    m_lastControl.SetAttribute(L"tag", tag);
    m_lastControl.SetAttribute(L"value", value);
    if (!unit.empty())
        m_lastControl.SetAttribute(L"unit", unit);
    m_lastControl.SetAttribute(L"enabled", CConversions::to_string(editable == Editable::Yes));
    m_lastControl.SetAttribute(L"modified", CConversions::to_string(modified));
    return m_lastControl;
}

void CViewDataDocument::AddNumericRangeValidator(long minimum, long maximum)
{
    xml::Node validator = m_lastControl.Select(L"./Validator");
    if (!validator)
        validator = m_lastControl.Append(m_document.CreateElement(L"Validator"));
    validator.SetAttribute(L"type", L"numericRange");
    validator.SetAttribute(L"min", CConversions::to_string(minimum));
    validator.SetAttribute(L"max", CConversions::to_string(maximum));
}
