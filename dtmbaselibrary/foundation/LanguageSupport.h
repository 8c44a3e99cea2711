#pragma once

#include "dtmbaselibrary/foundation/ErrorCode.h"
#include "dtmbaselibrary/foundation/Location.h"
#include "platform/xml/Document.h"

#include <map>
#include <mutex>

enum class ExistingTexts { Discard, Keep };

// The texts of the current language by key. A language is a decimal LCID. Any thread may use it.
class CLanguageSupport {
public:
    // From a document that holds all languages; throw LanguageNotSupported when it lacks this one.
    void SetLanguageFromFile(const std::wstring& path, const std::wstring& language, ExistingTexts existing);
    void SetLanguageFromString(const std::wstring& text, const std::wstring& language, ExistingTexts existing);
    // From a file that holds one language.
    void SetLanguageFromBinaryFile(const std::wstring& path, ExistingTexts existing);

    std::wstring GetLanguage() const;
    bool HasText(const std::wstring& key) const;
    // A key without a text comes back behind the missing-text prefix.
    std::wstring GetText(const std::wstring& key) const;
    static std::wstring GetErrorKey(ErrorCode code);

    void AddText(const std::wstring& key, const std::wstring& text);
    void SetMissingTextPrefix(const std::wstring& prefix);
    void Clear();

private:
    void TakeTexts(const CLocation& location, const xml::Document& document, const std::wstring& language,
                   ExistingTexts existing);

    mutable std::recursive_mutex m_mutex;
    std::wstring m_source;
    std::wstring m_language;
    std::map<std::wstring, std::wstring> m_texts;
    std::wstring m_missingTextPrefix = L"##";
};

CLanguageSupport& GetLanguageSupport();
std::wstring GetText(const std::wstring& key);
