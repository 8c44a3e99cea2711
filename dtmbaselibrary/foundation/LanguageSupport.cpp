/*
 * Loads the texts of one language into a map, from an XML file, an XML string or a binary file,
 * and answers lookups by key. The two XML loaders share TakeTexts, which picks the language out of
 * the document; the binary loader fills the map itself. The loaders hold the mutex for the whole
 * load, so no reader sees one halfway through. Clear and AddText lock it again on the same thread,
 * which is why it is recursive. m_source remembers the last file path, so that loading it again
 * can be skipped.
 */
#include "dtmbaselibrary/foundation/LanguageSupport.h"

#include "dtmbaselibrary/foundation/BinaryLanguageFile.h"
#include "dtmbaselibrary/foundation/CatchSequence.h"
#include "dtmbaselibrary/foundation/XMLLoader.h"

namespace {

constexpr char SetLanguageName[] = "CLanguageSupportImpl::SetLanguage";

// Empty when the file opens and can't be read.
Bytes ReadWholeFile(const std::wstring& path)
{
    // Share mode 0 makes this fail while the file is open elsewhere.
    const win::Handle file = win::AdoptHandle(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The Win32 error itself becomes the error code: a file that doesn't exist throws ErrorCode 2.
    if (!file)
        throw CBaseException(SetLanguageName, ErrorCode{LOWORD(GetLastError())});
    LARGE_INTEGER size{};
    GetFileSizeEx(file.get(), &size);
    // A nonzero high part means 4 GiB or more, which ReadFile's 32-bit count can't express.
    if (size.HighPart != 0)
        throw CBaseException(SetLanguageName, ErrorCode::OutOfMemory);

    Bytes bytes(size.LowPart);
    DWORD read = 0;
    bytes.resize(ReadFile(file.get(), bytes.data(), size.LowPart, &read, nullptr) ? read : 0);
    return bytes;
}

} // namespace

void CLanguageSupport::SetLanguageFromFile(const std::wstring& path, const std::wstring& language,
                                           ExistingTexts existing)
{
    RethrowErrors("CLanguageSupportImpl::SetLanguageFromFile", [&] {
        const std::scoped_lock lock(m_mutex);
        if (path == m_source && language == m_language)
            return;
        TakeTexts(SetLanguageName, CXMLLoader().LoadFromFile(path, Validation::Off), language, existing);
        // Set last, because Clear in TakeTexts empties it and a load that throws must not be
        // remembered.
        m_source = path;
    });
}

void CLanguageSupport::SetLanguageFromString(const std::wstring& text, const std::wstring& language,
                                             ExistingTexts existing)
{
    const CLocation location = "CLanguageSupportImpl::SetLanguageFromString";
    RethrowErrors(location, [&] {
        const std::scoped_lock lock(m_mutex);
        TakeTexts(location, CXMLLoader().LoadFromString(text, Validation::Off), language, existing);
        // The texts no longer come from a file, so the next SetLanguageFromFile has to load.
        m_source.clear();
    });
}

void CLanguageSupport::TakeTexts(const CLocation& location, const xml::Document& document, const std::wstring& language,
                                 ExistingTexts existing)
{
    const xml::Node entry = document.SelectWhere(L"//languages/language[@code]", L"lcid", language);
    // Checked before Clear, so an unsupported language leaves the current texts in place.
    if (!entry)
        throw CBaseException(location, ErrorCode::LanguageNotSupported, language);
    if (existing == ExistingTexts::Discard)
        Clear();

    // The language entry ties the LCID to the document's own code. If lcid 1033 has the code en,
    // each locale element with code en supplies the text for the key on its parent element.
    const std::optional<std::wstring> code = entry.Attribute(L"code");
    for (const xml::Node& locale : document.SelectAll(L"//locale")) {
        if (locale.Attribute(L"code") != code)
            continue;
        if (const std::optional<std::wstring> key = locale.Parent().Attribute(L"key"))
            AddText(*key, locale.Text());
    }
    m_language = language;
}

void CLanguageSupport::SetLanguageFromBinaryFile(const std::wstring& path, ExistingTexts existing)
{
    RethrowErrors("CLanguageSupportImpl::SetLanguageFromBinaryFile", [&] {
        const std::scoped_lock lock(m_mutex);
        if (path == m_source)
            return;
        // Read before Clear, so a file that can't be opened leaves the current texts in place.
        const std::optional<BinaryLanguageFile> file = ParseBinaryLanguageFile(ReadWholeFile(path));
        if (existing == ExistingTexts::Discard)
            Clear();
        if (file) {
            m_language = CConversions::to_string(file->lcid);
            for (const auto& [key, text] : file->texts)
                AddText(key, text);
        }
        m_source = path;
    });
}

std::wstring CLanguageSupport::GetLanguage() const
{
    const std::scoped_lock lock(m_mutex);
    return m_language;
}

bool CLanguageSupport::HasText(const std::wstring& key) const
{
    const std::scoped_lock lock(m_mutex);
    return m_texts.contains(key);
}

std::wstring CLanguageSupport::GetText(const std::wstring& key) const
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_texts.find(key);
    // With the default prefix, an unknown key TITLE comes back as ##TITLE.
    return found == m_texts.end() ? m_missingTextPrefix + key : found->second;
}

std::wstring CLanguageSupport::GetErrorKey(ErrorCode code)
{
    // Code 5 gives ERROR_TEXT_5.
    return L"ERROR_TEXT_" + CConversions::to_string(static_cast<long>(code));
}

void CLanguageSupport::AddText(const std::wstring& key, const std::wstring& text)
{
    const std::scoped_lock lock(m_mutex);
    m_texts[key] = text;
}

void CLanguageSupport::SetMissingTextPrefix(const std::wstring& prefix)
{
    const std::scoped_lock lock(m_mutex);
    m_missingTextPrefix = prefix;
}

// The missing-text prefix stays. Forgetting the source lets the next load of the same file go
// ahead.
void CLanguageSupport::Clear()
{
    const std::scoped_lock lock(m_mutex);
    m_texts.clear();
    m_source.clear();
    m_language.clear();
}

CLanguageSupport& GetLanguageSupport()
{
    static CLanguageSupport support;
    return support;
}

std::wstring GetText(const std::wstring& key)
{
    return GetLanguageSupport().GetText(key);
}
