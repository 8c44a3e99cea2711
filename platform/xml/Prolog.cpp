/*
 * Scans the start of a document to tell whether "<!" markup other than a comment comes before the
 * root element. Text in memory goes straight to the scan; a file's bytes are first widened to
 * characters by what their first bytes show. The scan works on a view that shrinks from the front
 * as each construct is passed.
 */
#include "platform/xml/Prolog.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace xml {
namespace {

// Leaves the text after the end mark; false when the construct never ends, which the parser then reports.
bool SkipPast(std::wstring_view& text, size_t from, std::wstring_view end)
{
    // Starting behind the opening mark keeps its own characters from closing it: in "<!-->" the
    // dashes belong to the opening, so from 4 no end is found.
    const size_t at = text.find(end, from);
    if (at == text.npos)
        return false;
    text.remove_prefix(at + end.size());
    return true;
}

std::wstring Decoded(std::string_view bytes)
{
    const auto byte = [&](size_t index) { return static_cast<unsigned char>(bytes[index]); };
    const auto opens = [&](unsigned char first, unsigned char second) {
        return bytes.size() >= 2 && byte(0) == first && byte(1) == second;
    };
    // Without a byte order mark, the zero byte beside "<" gives the order: 3C 00 is little endian,
    // 00 3C big endian.
    const bool littleEndian = opens(0xFF, 0xFE) || opens('<', 0);
    const bool bigEndian = opens(0xFE, 0xFF) || opens(0, '<');
    std::wstring text;
    if (littleEndian || bigEndian) {
        // An odd last byte is dropped.
        for (size_t index = 0; index + 1 < bytes.size(); index += 2)
            text += static_cast<wchar_t>(littleEndian ? byte(index) | byte(index + 1) << 8
                                                      : byte(index) << 8 | byte(index + 1));
        return text;
    }
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended.
    for (const char c : bytes)
        text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return text;
}

} // namespace

bool OpensWithDocumentType(std::wstring_view text)
{
    // Decoded leaves this mark in UTF-16 text, and it isn't among the blanks skipped below.
    if (text.starts_with(L'\uFEFF'))
        text.remove_prefix(1);
    for (;;) {
        // When only blanks are left, npos becomes the whole size, the text ends up empty and the
        // answer is false.
        text.remove_prefix(std::min(text.find_first_not_of(L" \t\r\n"), text.size()));
        if (text.starts_with(L"<!--")) {
            if (!SkipPast(text, 4, L"-->"))
                return false;
        } else if (text.starts_with(L"<?")) {
            if (!SkipPast(text, 2, L"?>"))
                return false;
        } else {
            // In the prolog, any other "<!" is a document type or no document at all.
            return text.starts_with(L"<!");
        }
    }
}

bool FileOpensWithDocumentType(std::wstring_view path)
{
    // Binary mode, since newline translation would break up the byte pairs of UTF-16.
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    return OpensWithDocumentType(Decoded(bytes));
}

} // namespace xml
