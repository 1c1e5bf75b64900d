#include "bench/frame_watch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/monotonic_clock.h"

namespace bench {
namespace {

constexpr double NS_PER_SECOND = 1e9;

void pause_one_poll()
{
    const timespec pause{0, long(POLL_NS)};
    nanosleep(&pause, nullptr);
}

std::uint64_t cpu_ns(std::optional<clockid_t> clock)
{
    timespec t{};
    if (!clock || clock_gettime(*clock, &t) != 0)
        return 0;
    return std::uint64_t(t.tv_sec) * std::uint64_t(NS_PER_SECOND) + std::uint64_t(t.tv_nsec);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A frame that takes longer than this means the program has stopped.
constexpr std::uint64_t FRAME_LIMIT_NS = 10'000'000'000;

[[noreturn]] void no_frames()
{
    std::fprintf(stderr, "bench: no frame for 10 s\n");
    std::fflush(stdout);
    std::_Exit(1);
}

}  // namespace

FrameCount frames_of(const sim::PrinterBus& bus)
{
    return [&bus] { return bus.counters().frames_completed; };
}

FrameEdge next_frame_edge(const FrameCount& frames, std::optional<clockid_t> camera_cpu)
{
    std::uint64_t below_ns = monotonic_ns();
    const std::uint64_t before = frames();
    const std::uint64_t give_up = below_ns + FRAME_LIMIT_NS;
    for (;;) {
        pause_one_poll();
        const std::uint64_t checked_ns = monotonic_ns();
        const std::uint64_t now = frames();
        if (now != before)
            return {now, monotonic_ns(), below_ns, cpu_ns(camera_cpu)};
        below_ns = checked_ns;
        if (below_ns > give_up)
            no_frames();
    }
}

namespace {

// How long before a foreseen frame end the watching turns from sleeping to
// looking without pause.
constexpr std::uint64_t SPIN_LEAD_NS = 2'000'000;
constexpr std::uint64_t SPIN_LEAD_SHARE = 8;
// Frame ends polled over at least this long give the pace.
constexpr std::uint64_t PACE_SAMPLE_NS = 50'000'000;

void sleep_until(std::uint64_t ns)
{
    const timespec at{time_t(ns / std::uint64_t(NS_PER_SECOND)), long(ns % std::uint64_t(NS_PER_SECOND))};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
}

// The moment the count reaches `frames`, foreseen for `expected_ns`. The
// watching without pause starts an eighth of a period early (2 ms at least).
// When the count is there already by then, that moment has passed unseen:
// the pace was slower than the frames now come, so it is taken an eighth
// faster, the next frame end is polled for, and the one after it foreseen.
FrameEdge foreseen_edge(const FrameCount& count, std::uint64_t frames, std::uint64_t expected_ns,
                        std::uint64_t* period_ns, std::optional<clockid_t> camera_cpu)
{
    for (;;) {
        const std::uint64_t lead = std::max(SPIN_LEAD_NS, *period_ns / SPIN_LEAD_SHARE);
        if (expected_ns > lead)
            sleep_until(expected_ns - lead);
        std::uint64_t seen = count();
        if (seen >= frames) {
            *period_ns -= *period_ns / SPIN_LEAD_SHARE;
            const FrameEdge missed = next_frame_edge(count, camera_cpu);
            frames = missed.frames + 1;
            expected_ns = missed.ns + *period_ns;
            continue;
        }
        std::uint64_t below_ns = monotonic_ns();
        const std::uint64_t give_up = below_ns + FRAME_LIMIT_NS;
        for (;;) {
            const std::uint64_t checked_ns = monotonic_ns();
            if ((seen = count()) >= frames)
                return {seen, monotonic_ns(), below_ns, cpu_ns(camera_cpu)};
            below_ns = checked_ns;
            if (below_ns > give_up)
                no_frames();
        }
    }
}

}  // namespace

std::vector<FrameWindow> frame_windows(const FrameCount& count, const WindowPlan& plan,
                                       std::optional<clockid_t> camera_cpu)
{
    const std::uint64_t warm = count() + plan.warm_up;
    FrameEdge first = next_frame_edge(count, camera_cpu);
    while (first.frames < warm)
        first = next_frame_edge(count, camera_cpu);
    FrameEdge start = first;
    std::uint64_t period = 0;
    if (plan.foreseeable) {
        // The pace from polled frame ends at least PACE_SAMPLE_NS apart, then
        // the first exact one.
        FrameEdge later = next_frame_edge(count, camera_cpu);
        while (later.ns - first.ns < PACE_SAMPLE_NS)
            later = next_frame_edge(count, camera_cpu);
        period = (later.ns - first.ns) / (later.frames - first.frames);
        start = foreseen_edge(count, later.frames + 1, later.ns + period, &period, camera_cpu);
    }
    std::vector<FrameWindow> windows;
    while (int(windows.size()) < plan.windows) {
        FrameEdge end{};
        if (plan.foreseeable) {
            const std::uint64_t frames = std::max(plan.min_frames, (plan.min_ns + period - 1) / period);
            end = foreseen_edge(count, start.frames + frames, start.ns + frames * period, &period, camera_cpu);
        } else {
            end = next_frame_edge(count, camera_cpu);
            while (end.ns - start.ns < plan.min_ns || end.frames - start.frames < plan.min_frames)
                end = next_frame_edge(count, camera_cpu);
        }
        const double frames = double(end.frames - start.frames);
        windows.push_back({double(end.ns - start.ns_before) / NS_PER_SECOND / frames,
                           double(end.cpu_ns - start.cpu_ns) / NS_PER_SECOND / frames});
        start = end;
    }
    return windows;
}

double fastest_wall(const std::vector<FrameWindow>& windows)
{
    double best = windows.front().wall;
    for (const FrameWindow& w : windows)
        best = std::min(best, w.wall);
    return best;
}

double median_wall(const std::vector<FrameWindow>& windows)
{
    std::vector<double> walls;
    for (const FrameWindow& w : windows)
        walls.push_back(w.wall);
    return median(walls);
}

double median_cpu(const std::vector<FrameWindow>& windows)
{
    std::vector<double> cpus;
    for (const FrameWindow& w : windows)
        cpus.push_back(w.cpu);
    return median(cpus);
}

}  // namespace bench
