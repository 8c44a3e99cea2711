#pragma once

#include "platform/xml/Document.h"

enum class Editable { No, Yes };

// The complete data set: the value and state of each control of the parameter view.
class CViewDataDocument {
public:
    CViewDataDocument();

    xml::Node SetControlData(const std::wstring& tag, const std::wstring& value, const std::wstring& unit,
                             Editable editable, bool modified);
    // For the control that was set last.
    void AddNumericRangeValidator(long minimum, long maximum);

    std::wstring GetXML() const { return m_document.Xml(); }

private:
    xml::Document m_document;
    xml::Node m_lastControl;
};
