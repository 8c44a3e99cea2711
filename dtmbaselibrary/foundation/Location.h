#pragma once

#include <source_location>
#include <string>
#include <string_view>

// "Method (file:line)"
std::wstring FormatLocation(std::string_view method, std::string_view file, unsigned line);

// A place in the source. Pass the method's name where one is asked for, and the caller's file and line come with it.
// The text is built only when it is needed, so a trace that isn't logged costs nothing.
class CLocation {
public:
    // The name must be a literal.
    CLocation(const char* method, std::source_location source = std::source_location::current())
        : m_method(method), m_source(source)
    {}
    // A text that stands as it is: a location trace, or a name without file and line.
    CLocation(std::wstring text) : m_text(std::move(text)) {}

    // The same file and line without the method's name, as most catch locations have it.
    CLocation Unnamed() const { return {"", m_source}; }

    std::wstring Text() const;

private:
    const char* m_method = nullptr;
    std::source_location m_source;
    std::wstring m_text;
};
