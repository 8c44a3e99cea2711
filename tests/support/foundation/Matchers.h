#pragma once

#include "dtmbaselibrary/foundation/BaseException.h"
#include "platform/xml/Document.h"

#include <gmock/gmock.h>

void PrintTo(const CBaseException& error, std::ostream* out);

// GoogleMock's HasSubstr takes only narrow texts here.
MATCHER_P(HasText, part, "")
{
    return std::wstring_view(arg).find(part) != std::wstring_view::npos;
}

// The method names of a location trace, each line without its file and line.
std::vector<std::wstring> TracedMethods(const std::wstring& trace);

// For a function: EXPECT_THAT([&] { type.GetXML(); }, ThrowsCode(ErrorCode::NotInitialized));
inline auto ThrowsCode(ErrorCode code)
{
    return testing::Throws<CBaseException>(testing::Property(&CBaseException::GetErrorCode, code));
}

inline auto ThrowsCode(ErrorCode code, const testing::Matcher<const std::wstring&>& details)
{
    return testing::Throws<CBaseException>(testing::AllOf(testing::Property(&CBaseException::GetErrorCode, code),
                                                          testing::Property(&CBaseException::GetDetails, details)));
}

inline auto ThrowsCode(ErrorCode code, const wchar_t* details)
{
    return ThrowsCode(code, std::wstring(details));
}

// For a function: the methods that the trace of the CBaseException it throws names, the newest first.
inline auto ThrowsWithTrace(const testing::Matcher<const std::vector<std::wstring>&>& methods)
{
    std::vector<std::wstring> (*const named)(const std::wstring&) = TracedMethods;
    return testing::Throws<CBaseException>(
        testing::Property(&CBaseException::GetLocation, testing::ResultOf(named, methods)));
}

inline auto ThrowsComError(HRESULT result)
{
    return testing::Throws<_com_error>(testing::Property(&_com_error::Error, result));
}

// One form for texts of the same tree: layout, attribute order and where a namespace is declared don't count.
std::wstring CanonicalXml(const std::wstring& text);

MATCHER_P(IsSameXml, expected, "")
{
    *result_listener << "\n"
                     << testing::PrintToString(CanonicalXml(arg)) << " should be\n"
                     << testing::PrintToString(CanonicalXml(expected));
    return CanonicalXml(arg) == CanonicalXml(expected);
}

// The text with a namespace prefix renamed in its declaration and in every name, as another writer may choose it.
std::wstring RenamePrefix(const std::wstring& text, const std::wstring& from, const std::wstring& to);

// The values of the attributes that a query selects in a text.
std::vector<std::wstring> ValuesAt(const std::wstring& text, std::wstring_view query);
