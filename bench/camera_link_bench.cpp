// The camera driver on the simulated camera at pace=fast, where the camera
// answers at once: register accesses per frame against the least the link
// can carry the frame in, frames per second for each format, and what one
// register access costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/benchmark_times.h"
#include "tests/support/camera_formats.h"
#include "bench/figure_report.h"
#include "bench/monotonic_clock.h"
#include "bench/simulated_camera.h"
#include "camera/link.h"
#include "camera/port_access.h"
#include "camera/scan.h"

namespace {

using namespace bench;
using namespace sim_camera;

constexpr double MIN_SECONDS_PER_REPETITION = 0.2;
constexpr double NS_PER_SECOND = 1e9;
// The model's charge per access, checked against a host of known pace: the
// host's rounds alone and with the bus, in blocks taken in turns, so that
// what the rest of the machine does weighs on both alike.
constexpr int PACE_CHECK_BLOCKS = 20;
constexpr int PACE_CHECK_BLOCK_ACCESSES = 10'000;
constexpr std::uint64_t PACE_CHECK_HOST_NS[] = {0, 200, 2000};
constexpr double CHARGE_EXACT_NS = 1000;
// The median charge may come out below the microsecond by the one clock
// reading the model leaves uncharged (about 12 ns), and above it by what the
// model fails to hide (ten nanoseconds or so); anything further off is the
// model's fault.
constexpr double CHARGE_LOW_NS = 985;
constexpr double CHARGE_HIGH_NS = 1020;
constexpr std::uint16_t PACE_CHECK_ADDRESS = 0x379;  // the camera's status register
// Frames of each format timed at pace=real: about this long.
constexpr double REAL_PACE_SECONDS_PER_FORMAT = 0.5;

std::string scan_benchmark(CameraFormat f)
{
    return "scan/" + format_name(f);
}
constexpr const char* STATUS_READ_BENCHMARK = "status read";

std::uint64_t accesses(const sim::Counters& c)
{
    return c.reads + c.writes;
}

// One frame of each format, counted by the simulated bus.
void report_accesses_per_frame(sim::PrinterBus* bus)
{
    for (const CameraFormat& f : CAMERA_FORMATS) {
        use_camera_format(f);
        bus->reset_counters();
        qc_scan();
        const sim::Counters counted = bus->counters();
        const std::uint64_t least = minimum_accesses(f);
        const bool whole_frame = counted.frames_completed == 1 && !qc_link_failed;
        report_figure("register accesses per frame / minimum, " + format_name(f),
                      fixed(double(accesses(counted)) / double(least), 3) + " (" +
                          std::to_string(accesses(counted)) + (whole_frame ? "" : ", frame incomplete") + ")",
                      "exactly 1.000 (" + std::to_string(least) + ")",
                      whole_frame && accesses(counted) == least);
    }
}

void register_benchmarks()
{
    for (const CameraFormat& f : CAMERA_FORMATS)
        benchmark::RegisterBenchmark(scan_benchmark(f).c_str(),
                                     [f](benchmark::State& state) {
                                         use_camera_format(f);
                                         for (auto _ : state)
                                             qc_scan();
                                     })
            ->Repetitions(REPETITIONS)
            ->MinTime(MIN_SECONDS_PER_REPETITION)
            ->UseRealTime();
    // The camera at rest: a status read is the register path alone.
    benchmark::RegisterBenchmark(STATUS_READ_BENCHMARK,
                                 [](benchmark::State& state) {
                                     use_camera_format(LARGEST_FORMAT);
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(qc_read_status());
                                 })
        ->Repetitions(REPETITIONS)
        ->MinTime(MIN_SECONDS_PER_REPETITION)
        ->UseRealTime();
}

// Benchmarks left out by --benchmark_filter give no note.
void report_timings(const BenchmarkTimes& times)
{
    for (const CameraFormat& f : CAMERA_FORMATS)
        if (times.count(scan_benchmark(f)))
            report_note("frames per second at pace=fast, camera driver alone, " + format_name(f),
                        fixed(1.0 / times.at(scan_benchmark(f)), 1));
    if (times.count(scan_benchmark(LARGEST_FORMAT)))
        report_note("ns per register access (sim, pace=fast), within a " + format_name(LARGEST_FORMAT) +
                        " frame",
                    fixed(times.at(scan_benchmark(LARGEST_FORMAT)) * NS_PER_SECOND /
                              double(minimum_accesses(LARGEST_FORMAT)),
                          2));
    if (times.count(STATUS_READ_BENCHMARK))
        report_note("ns per register access (sim, pace=fast), status read alone",
                    fixed(times.at(STATUS_READ_BENCHMARK) * NS_PER_SECOND, 2));
}

// The same driver with the camera at pace=real: each access charged its
// microsecond. What a frame takes beyond that is the driver's own time
// between accesses, and any time the model fails to hide.
void report_real_pace()
{
    open_simulated_bus("pace=real");
    for (const CameraFormat& f : CAMERA_FORMATS) {
        use_camera_format(f);
        const int frames = std::max(1, int(REAL_PACE_SECONDS_PER_FORMAT / bus_seconds_per_frame(f)));
        const std::uint64_t start = monotonic_ns();
        for (int i = 0; i < frames; ++i)
            qc_scan();
        const double seconds = double(monotonic_ns() - start) / NS_PER_SECOND / frames;
        report_note("frame rate at pace=real / bus limit, camera driver alone, " + format_name(f),
                    fixed(bus_seconds_per_frame(f) / seconds, 4) + " (" +
                        fixed((seconds - bus_seconds_per_frame(f)) * NS_PER_SECOND /
                                  double(minimum_accesses(f)),
                              2) +
                        " ns a access beyond its microsecond)");
    }
}

// The model alone at pace=real, driven by a host that spends a known time
// between accesses: each access should cost its microsecond exactly, the
// host's time on top, and nothing else.
void busy_for(std::uint64_t ns)
{
    const std::uint64_t end = monotonic_ns() + ns;
    while (monotonic_ns() < end) {
    }
}

double ns_per_round(sim::PrinterBus* bus, std::uint64_t host_ns)
{
    const std::uint64_t start = monotonic_ns();
    for (int i = 0; i < PACE_CHECK_BLOCK_ACCESSES; ++i) {
        busy_for(host_ns);
        if (bus != nullptr)
            benchmark::DoNotOptimize(bus->read(PACE_CHECK_ADDRESS));
    }
    return double(monotonic_ns() - start) / PACE_CHECK_BLOCK_ACCESSES;
}

// What each access cost beyond the host's own round, one value per pair of
// blocks (alone, then with the bus), in order.
std::vector<double> charges_per_access(sim::PrinterBus& bus, std::uint64_t host_ns)
{
    std::vector<double> charges;
    for (int block = 0; block < PACE_CHECK_BLOCKS; ++block) {
        const double host_alone = ns_per_round(nullptr, host_ns);
        charges.push_back(ns_per_round(&bus, host_ns) - host_alone);
    }
    std::sort(charges.begin(), charges.end());
    return charges;
}

void report_pace_accounting()
{
    sim::Options real;
    real.pace = sim::Pace::real;
    sim::PrinterBus bus(real);
    std::string measured;
    bool within = true;
    double lowest = 1e9, highest = 0;
    for (const std::uint64_t host_ns : PACE_CHECK_HOST_NS) {
        const std::vector<double> charges = charges_per_access(bus, host_ns);
        const double median = charges[charges.size() / 2];
        within = within && median >= CHARGE_LOW_NS && median <= CHARGE_HIGH_NS;
        lowest = std::min(lowest, charges.front());
        highest = std::max(highest, charges.back());
        measured += (measured.empty() ? "" : ", ") + fixed(median, 1);
    }
    std::string hosts;
    for (const std::uint64_t host_ns : PACE_CHECK_HOST_NS)
        hosts += (hosts.empty() ? "" : ", ") + std::to_string(host_ns);
    report_figure("sim pace=real: ns charged per access against a host busy " + hosts +
                      " ns between accesses, median of " + std::to_string(PACE_CHECK_BLOCKS) +
                      " pairs of blocks (alone, with the bus)",
                  measured + " (pairs " + fixed(lowest, 1) + " to " + fixed(highest, 1) + ")",
                  fixed(CHARGE_LOW_NS, 0) + " to " + fixed(CHARGE_HIGH_NS, 0) + " (" + fixed(CHARGE_EXACT_NS, 0) +
                      " exact)",
                  within);
}

}  // namespace

int main(int argc, char** argv)
{
    sim::PrinterBus* bus = open_simulated_bus("pace=fast");
    use_camera_format(LARGEST_FORMAT);
    report_accesses_per_frame(bus);
    register_benchmarks();
    report_timings(run_registered_benchmarks(&argc, argv));
    report_real_pace();
    report_pace_accounting();
    return 0;
}
