/*
 * Measures what DTMs cost without any bus traffic: the time to create, configure, load and save
 * them, and the memory of a hundred that live together. The two DTM types are compared through
 * Medians, in alternating rounds. MeasureManyHeads instead times each creation once and in
 * sequence, since it asks whether later heads cost more than early ones. Its memory figures are
 * differences between two counts of the process, so it has to run before the other measurements.
 */
#include "bench/Measure.h"

#include "platform/threading/Event.h"
#include "platform/threading/Thread.h"
#include "testbench/plant/Plant.h"
#include "testbench/resources/ResourceCounts.h"

#include <algorithm>
#include <list>

using namespace testbench;

namespace bench {
namespace {

constexpr size_t Rounds = 101;
constexpr double HeadChannels = 192;
constexpr double MasterChannels = 24;
constexpr double KiB = 1024;

// The DTM is a temporary that dies at the end of the statement, inside the timed work, so its
// release counts too.
Sample Life(Frame& frame, const wchar_t* progId)
{
    return Timed([&frame, progId] { Dtm(frame, progId).StartNew(); });
}

// Each round loads into a new DTM, and only the load is timed, not the creation or the release.
// The data is captured by copy because callers pass a temporary.
Sample Load(Frame& frame, const wchar_t* progId, const Bytes& dataSet)
{
    return [&frame, progId, dataSet] {
        Dtm dtm(frame, progId);
        return Milliseconds([&] { dtm.Load(dataSet); });
    };
}

// What the system itself takes for a thread that only waits: each configured head has one, its notification worker.
double ResidentBytesOfAThread()
{
    constexpr size_t Threads = 100;
    // One Set of a manual-reset event lets all waiting threads go. Both events are declared before
    // the threads and so outlive them.
    const win::Event stop(win::Event::Kind::ManualReset);
    const win::Event started;
    const size_t before = CountResidentBytes();
    std::vector<win::Thread> threads(Threads);
    for (win::Thread& thread : threads) {
        thread = win::Thread::Start([&] { started.Set(), stop.Wait(); });
        // Waits until the thread really runs, so that the memory it touches on starting is in the
        // second count.
        started.Wait();
    }
    const size_t after = CountResidentBytes();
    stop.Set();
    std::ranges::for_each(threads, &win::Thread::Join);
    return static_cast<double>(after - before) / Threads;
}

} // namespace

void MeasureCreation()
{
    Frame frame;
    frame.SetRecording(false);
    const std::vector<double> times = Medians(Rounds, {Life(frame, prog_id::Ketlar), Life(frame, prog_id::Brunmak)});
    // Eight times the channels may take at most twice the time.
    Compare("Create, configure, release: 192 channels against 24", times[0], times[1], "ms", 2);
}

void MeasureManyHeads()
{
    constexpr size_t Heads = 100;
    constexpr long Few = 15;
    constexpr double Noise = 1.1;
    Frame frame;
    frame.SetRecording(false);
    // Keeps every head alive until the end, so that none gives back memory that a later one could
    // reuse. A list never moves its elements.
    std::list<Dtm> heads;
    const auto add = [&] { heads.emplace_back(frame, prog_id::Ketlar).StartNew(); };
    add(); // loads the DLLs

    const size_t resident = CountResidentBytes();
    const size_t heap = CountHeapBytes();
    std::vector<double> times(Heads);
    // Calls the timed creation once for each element from front to back, so the position in times
    // is the order of creation.
    std::ranges::generate(times, Timed(add));
    Compare("Resident memory of each of 100 heads", static_cast<double>(CountResidentBytes() - resident) / Heads / KiB,
            KiB, "KiB", 1);
    Report("  of which heap", static_cast<double>(CountHeapBytes() - heap) / Heads / KiB, "KiB");
    Report("  an idle thread of the system's, for comparison", ResidentBytesOfAThread() / KiB, "KiB");
    // Compares the medians of the last 15 and the first 15 creations. If the first took 10 ms, the
    // last may take 11 ms before the line is marked.
    Compare("Create and configure: the last heads against the first", Median({times.end() - Few, times.end()}),
            Median({times.begin(), times.begin() + Few}), "ms", Noise);
}

void MeasureCostPerChannel()
{
    Frame frame;
    frame.SetRecording(false);
    Dtm head(frame, prog_id::Ketlar);
    Dtm master(frame, prog_id::Brunmak);
    head.StartNew();
    master.StartNew();

    const auto compare = [](const std::string& what, const Sample& ofHead, const Sample& ofMaster) {
        constexpr double Microseconds = 1000;
        const std::vector<double> times = Medians(Rounds, {ofHead, ofMaster});
        // Turns milliseconds for a whole DTM into microseconds for a channel: 1.92 ms for a head
        // and 0.24 ms for a master both give 10 us.
        Compare(what + " for each channel: 192 against 24", times[0] * Microseconds / HeadChannels,
                times[1] * Microseconds / MasterChannels, "us", 1);
    };
    compare("GetParameters", Timed([&] { head.Parameters(); }), Timed([&] { master.Parameters(); }));
    compare("Save", Timed([&] { head.Save(); }), Timed([&] { master.Save(); }));
    // Both data sets are saved once, before the rounds begin.
    compare("Load", Load(frame, prog_id::Ketlar, head.Save()), Load(frame, prog_id::Brunmak, master.Save()));
}

} // namespace bench
