#pragma once

#include <string>

// A made-up level transmitter whose page shows everything that a layout description can hold.
namespace testbench::showcase {

// The ids of its views. Device is a tabbed view, and the three after it are its pages.
enum View : unsigned { General = 1, Measuring, Device, Outputs, Alarms, Service, States, Curve, About };

inline constexpr int CurvePoints = 30;

// Its picture is bitmap 113 of the module that shows it.
std::wstring LayoutDescription();
std::wstring CompleteDataSet();

} // namespace testbench::showcase
