/*
 * Finds the text for a value, or the value for a text, in a fixed array scanned from the top, so
 * the first matching row wins.
 */
#pragma once

#include <string>
#include <string_view>

// A row of a table that gives values their texts.
template <class Value>
struct Named {
    Value value;
    std::wstring_view name;
};

template <class Value, size_t Size>
std::wstring NameOf(const Named<Value> (&table)[Size], Value value, std::wstring_view fallback = {})
{
    for (const Named<Value>& row : table) {
        if (row.value == value)
            return std::wstring(row.name);
    }
    return std::wstring(fallback);
}

template <class Value, size_t Size>
Value ValueOf(const Named<Value> (&table)[Size], std::wstring_view name, Value fallback)
{
    // The comparison is exact, case included.
    for (const Named<Value>& row : table) {
        if (row.name == name)
            return row.value;
    }
    return fallback;
}
