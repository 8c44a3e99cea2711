#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

/// GoogleTest shows a std::wstring as text, but would show a view of one as a list of numbers.
template <>
class testing::internal::UniversalPrinter<std::wstring_view> {
public:
    static void Print(std::wstring_view text, std::ostream* out) { *out << PrintToString(std::wstring(text)); }
};
