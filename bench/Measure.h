#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Does its work once and returns the milliseconds that count.
using Sample = std::function<double()>;

double Milliseconds(const std::function<void()>& work);
Sample Timed(std::function<void()> work);
double Median(std::vector<double> values);

// Takes the samples in turn, so that all see the same load on the machine.
std::vector<double> Medians(size_t rounds, const std::vector<Sample>& samples);

void Report(const std::string& what, double value, const std::string& unit);
void Compare(const std::string& what, double value, double reference, const std::string& unit, double limit);

void MeasureCommand();
void MeasureRecordRead();
void MeasureCreation();
void MeasureManyHeads();
void MeasureCostPerChannel();

} // namespace bench
