/*
 * Times pieces of work on the steady clock, reduces them to medians and prints one line for each
 * figure. Medians calls each sample once a round and keeps a separate row of times for each, in
 * the order of the samples. Going over a limit fails nothing; it only adds a mark to the line.
 */
#include "bench/Measure.h"

#include <algorithm>
#include <iomanip>
#include <iostream>

namespace bench {
namespace {

constexpr int LabelWidth = 62;
constexpr int NumberWidth = 9;

// Leaves the stream in fixed notation with three decimals, which Compare relies on when it prints
// the reference.
std::ostream& StartLine(const std::string& what, double value, const std::string& unit)
{
    return std::cout << std::left << std::setw(LabelWidth) << what << std::right << std::fixed << std::setprecision(3)
                     << std::setw(NumberWidth) << value << ' ' << unit;
}

} // namespace

double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Sample Timed(std::function<void()> work)
{
    return [work = std::move(work)] { return Milliseconds(work); };
}

// Takes a copy, so the caller's order survives the sort. An even count gives the upper of the two
// middle values, 3 for 1, 2, 3, 4; an empty list makes at() throw.
double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values.at(values.size() / 2);
}

std::vector<double> Medians(size_t rounds, const std::vector<Sample>& samples)
{
    std::vector<std::vector<double>> times(samples.size());
    for (size_t round = 0; round < rounds; ++round) {
        for (size_t index = 0; index < samples.size(); ++index)
            times[index].push_back(samples[index]());
    }
    std::vector<double> medians(samples.size());
    std::ranges::transform(times, medians.begin(), Median);
    return medians;
}

void Report(const std::string& what, double value, const std::string& unit)
{
    StartLine(what, value, unit) << std::endl;
}

// A value right at the limit still passes: 3 against 2 with a limit of 1.5 prints 1.50 times
// without the mark.
void Compare(const std::string& what, double value, double reference, const std::string& unit, double limit)
{
    StartLine(what, value, unit) << " against " << reference << std::setprecision(2) << ": " << value / reference
                                 << " times, limit " << limit << (value > reference * limit ? "  OVER" : "")
                                 << std::endl;
}

} // namespace bench
