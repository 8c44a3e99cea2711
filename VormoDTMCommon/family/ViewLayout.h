#pragma once

#include "VormoDTMCommon/family/ViewDataDocument.h"

// A value of the parameter view: the name that it goes by in items and documents, and the text beside its control.
struct ViewItem {
    const wchar_t* tag;
    const wchar_t* label;
};

inline constexpr ViewItem TagItem{L"deviceTag", L"Tag"};
inline constexpr ViewItem NameItem{L"deviceName", L"Device Id"};
inline constexpr ViewItem ManufacturerItem{L"deviceManufacturerId", L"Manufacturer"};

// The pieces of a layout description.

std::wstring WideTextControlXML(int id, const ViewItem& item);
std::wstring TextControlXML(int id, const ViewItem& item, Editable editable, int length);
std::wstring IPAddressControlXML(int id, const ViewItem& item);
// Name and manufacturer, with which every page ends.
std::wstring IdentificationControlsXML(int firstId);

// One page with the controls in a column.
std::wstring LayoutDescriptionXML(const std::wstring& navigationLabel, const std::wstring& controls);
