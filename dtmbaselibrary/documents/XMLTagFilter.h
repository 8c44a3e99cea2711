#pragma once

#include <string>

class IDTMStatus;

// Adapts a document that the frame's schemas refuse to the frame's FDT version.
// A failure is logged, and the text then comes back as it was.
class CXMLTagFilterBase {
public:
    virtual ~CXMLTagFilterBase() = default;

    [[nodiscard]] virtual std::wstring FilterParameterDocument(const std::wstring& text) const = 0;
    [[nodiscard]] virtual std::wstring FilterInformationDocument(const std::wstring& text) const = 0;
    [[nodiscard]] virtual std::wstring FilterFunctionsDocument(const std::wstring& text) const = 0;
};

// Takes out what FDT 1.2.1 added.
class CXMLTagFilter_1_2 : public CXMLTagFilterBase {
public:
    explicit CXMLTagFilter_1_2(IDTMStatus& status) : m_status(status) {}

    std::wstring FilterParameterDocument(const std::wstring& text) const override;
    std::wstring FilterInformationDocument(const std::wstring& text) const override;
    std::wstring FilterFunctionsDocument(const std::wstring& text) const override;

private:
    IDTMStatus& m_status;
};

// Our documents are written for FDT 1.2.1 already.
class CXMLTagFilter_1_2_1 : public CXMLTagFilterBase {
public:
    std::wstring FilterParameterDocument(const std::wstring& text) const override { return text; }
    std::wstring FilterInformationDocument(const std::wstring& text) const override { return text; }
    std::wstring FilterFunctionsDocument(const std::wstring& text) const override { return text; }
};
