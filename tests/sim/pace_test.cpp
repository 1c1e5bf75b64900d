// What register accesses cost in clock time: at pace=real a microsecond
// each, with the host's own time on top, never less, whatever the model
// itself costs, and time the thread was preempted is never made up; nothing
// at pace=fast. Every clock and preemption count here is fake and moves only
// when read (by its step) or when the test moves it.
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "host_link.h"
#include "sim/printer_bus.h"

namespace {

constexpr std::uint64_t ACCESS_NS = 1000;
constexpr std::uint64_t CATCH_UP_NS = 100 * ACCESS_NS;
constexpr int ACCESSES = 1000;
// At the two ends of a run, readings of the clock that no access can hide:
// the first entry stamp, the last exit stamp and the last spin's overshoot.
constexpr std::uint64_t END_READINGS = 3;

// Alternates status reads and control writes, as a handshake does, with
// host_ns of host work before each access. before_access runs first.
void drive(sim::PrinterBus& bus, FakeClock& fake, int accesses, std::uint64_t host_ns,
           const std::function<void(int)>& before_access = {})
{
    for (int i = 0; i < accesses; ++i) {
        fake.now += host_ns;
        if (before_access)
            before_access(i);
        if (i % 2)
            bus.write(0x37A, i % 4 == 1 ? host::CTL_STROBE_LOW : host::CTL_REST);
        else
            bus.read(0x379);
    }
}

struct PaceCase {
    std::uint64_t clock_step_ns;  // what one reading of the clock costs
    std::uint64_t host_ns;        // host work between accesses
};

// Steps that do not divide a microsecond make spins overshoot; the
// overshoot must neither add up nor be taken from the host.
const PaceCase PACE_CASES[] = {
    {1, 0},    {7, 0},     {10, 0},      {250, 0},   {300, 0}, {333, 0},
    {10, 40},  {300, 40},  {10, 2500},   {7, 100'000},
};

TEST(Pace, EachAccessIsOneMicrosecondAndTheHostsTimeOnTop)
{
    for (const PaceCase& c : PACE_CASES) {
        SCOPED_TRACE(testing::Message() << "clock step " << c.clock_step_ns << ", host " << c.host_ns);
        FakeClock fake;
        fake.step = c.clock_step_ns;
        FakePreemptions preemptions;
        sim::PrinterBus bus(options_from("pace=real"), fake.clock(), preemptions.counter());
        const std::uint64_t start = fake.now;
        drive(bus, fake, ACCESSES, c.host_ns);
        const std::uint64_t expected = ACCESSES * (ACCESS_NS + c.host_ns);
        EXPECT_GE(fake.now - start, expected);
        EXPECT_LE(fake.now - start, expected + END_READINGS * c.clock_step_ns);
        // No access was slow: the count was looked at only at the first.
        EXPECT_EQ(preemptions.looks, 1u);
    }
}

// What a run of ACCESSES accesses took in clock time, and how often the bus
// looked at the preemption count.
struct PacedRun {
    std::uint64_t elapsed;
    std::uint64_t preemption_looks;
};

// A run with host_ns of host work before each access, on a clock that costs
// `step` a reading and that jumps by `extra_ns` at the reading-th reading of
// each access `chosen` picks: time spent inside an access, the model's own
// or, when `preempted`, time the thread was switched out (the preemption
// count moves with the jump).
PacedRun run_with_model_time(std::uint64_t step, std::uint64_t host_ns, int reading, std::uint64_t extra_ns,
                        const std::function<bool(int)>& chosen, bool preempted = false)
{
    FakeClock fake;
    fake.step = step;
    FakePreemptions preemptions;
    int readings_in_access = 0;
    bool jumps = false;
    sim::Clock inner = fake.clock();
    sim::Clock clock = [&] {
        if (++readings_in_access == reading && jumps) {
            fake.now += extra_ns;
            if (preempted)
                ++preemptions.count;
        }
        return inner();
    };
    sim::PrinterBus bus(options_from("pace=real"), clock, preemptions.counter());
    const std::uint64_t start = fake.now;
    drive(bus, fake, ACCESSES, host_ns, [&](int i) {
        readings_in_access = 0;
        jumps = chosen(i);
    });
    return {fake.now - start, preemptions.looks};
}

// The model's own path costs time: the clock moves on between an access's
// entry stamp and its spin (its register path, a frame rendered).
struct CostCase {
    std::uint64_t cost_ns;
    int every;  // on every n-th access
};

const CostCase COST_CASES[] = {
    {300, 1},      // a slow register path
    {900, 1},      // most of the microsecond
    {20'000, 100}, // a frame rendered now and then, longer than an access
};

TEST(Pace, TheModelsOwnCostIsNotChargedAndNothingIsFasterThanTheBus)
{
    constexpr std::uint64_t STEP = 5;
    constexpr std::uint64_t HOST = 40;
    constexpr int AFTER_ENTRY = 2;
    for (const CostCase& c : COST_CASES) {
        SCOPED_TRACE(testing::Message() << "model cost " << c.cost_ns << " every " << c.every);
        const PacedRun run =
            run_with_model_time(STEP, HOST, AFTER_ENTRY, c.cost_ns, [&](int i) { return i % c.every == 0; });
        const std::uint64_t expected = ACCESSES * (ACCESS_NS + HOST);
        EXPECT_GE(run.elapsed, expected);
        // The last access may still be paying off a cost.
        EXPECT_LE(run.elapsed, expected + END_READINGS * STEP + (c.cost_ns > ACCESS_NS ? c.cost_ns : 0));
        // Each cost longer than an access is one look at the preemption
        // count (the accesses that make it up are not slow), besides the first.
        const std::uint64_t slow = c.cost_ns > ACCESS_NS ? std::uint64_t(ACCESSES / c.every) : 0;
        EXPECT_EQ(run.preemption_looks, 1 + slow);
    }
}

// The thread stalls inside one access's spin. A stall of the model's own
// (an interrupt, the thread stopped in a debugger) is made up by the
// accesses after it, as far as the limit reaches; a stall during which the
// thread was preempted is never made up. The host's time between accesses
// is charged in full either way.
struct StallCase {
    std::uint64_t stall_ns;
    std::uint64_t host_ns;
    bool preempted;
};

const StallCase STALL_CASES[] = {
    {50'000, 0, false},        // an interrupt: made up in full
    {50'000, 300, false},      // the same with a busy host
    {10'000'000, 300, false},  // stopped for long: made up only as far as the limit
    {50'000, 0, true},         // preempted: charged in full
    {3'000, 300, true},        // a short preemption too
    {10'000'000, 300, true},   // and a long one
};

TEST(Pace, AStallInTheModelsSpinIsMadeUpOnlyIfTheThreadWasNotPreempted)
{
    constexpr std::uint64_t STEP = 10;
    constexpr int STALLED_ACCESS = 10;
    constexpr int INSIDE_THE_SPIN = 5;
    for (const StallCase& c : STALL_CASES) {
        SCOPED_TRACE(testing::Message() << "stall " << c.stall_ns << ", host " << c.host_ns
                                        << (c.preempted ? ", preempted" : ""));
        const PacedRun run = run_with_model_time(STEP, c.host_ns, INSIDE_THE_SPIN, c.stall_ns,
                                            [](int i) { return i == STALLED_ACCESS; }, c.preempted);
        const std::uint64_t expected = ACCESSES * (ACCESS_NS + c.host_ns);
        const std::uint64_t not_made_up =
            c.preempted ? c.stall_ns : (c.stall_ns > CATCH_UP_NS ? c.stall_ns - CATCH_UP_NS : 0);
        EXPECT_GE(run.elapsed, expected + not_made_up - (not_made_up ? ACCESS_NS : 0));
        EXPECT_LE(run.elapsed, expected + not_made_up + END_READINGS * STEP);
        EXPECT_EQ(run.preemption_looks, 2u) << "one look at the start, one after the stall";
    }
}

// A preemption between accesses, in the host's own time, is charged as host
// time, and it is no reason to look at the count: no access was slow.
TEST(Pace, APreemptionBetweenAccessesIsTheHostsTime)
{
    constexpr std::uint64_t STEP = 10;
    constexpr std::uint64_t PREEMPTED_NS = 40'000;
    constexpr int PREEMPTED_BEFORE = 10;
    FakeClock fake;
    fake.step = STEP;
    FakePreemptions preemptions;
    sim::PrinterBus bus(options_from("pace=real"), fake.clock(), preemptions.counter());
    const std::uint64_t start = fake.now;
    drive(bus, fake, ACCESSES, 0, [&](int i) {
        if (i == PREEMPTED_BEFORE) {
            fake.now += PREEMPTED_NS;
            ++preemptions.count;
        }
    });
    const std::uint64_t expected = ACCESSES * ACCESS_NS + PREEMPTED_NS;
    EXPECT_GE(fake.now - start, expected);
    EXPECT_LE(fake.now - start, expected + END_READINGS * STEP);
    EXPECT_EQ(preemptions.looks, 1u);
}

TEST(Pace, FastNeverReadsTheClockForAccesses)
{
    FakeClock fake;
    fake.step = 1;
    sim::PrinterBus bus(options_from("pace=fast"), fake.clock());
    const std::uint64_t before = fake.calls;
    host::Link link{bus, 0x378};
    link.reset();
    ASSERT_TRUE(link.command(host::CMD_BRIGHTNESS, 100));
    link.presence_changes();
    drive(bus, fake, ACCESSES, 0);
    EXPECT_EQ(fake.calls, before);
}

TEST(Pace, FastWatchesTheClockOnlyWhileAReplugIsDue)
{
    FakeClock fake;
    sim::PrinterBus bus(options_from("pace=fast,replug=1"), fake.clock());
    host::Link link{bus, 0x378};
    bus.set_camera_answering(false);
    link.status();
    EXPECT_GT(fake.calls, 0u);  // watching for the replug
    fake.advance_seconds(1.0);
    link.status();  // plugged in again
    const std::uint64_t plugged = fake.calls;
    drive(bus, fake, 100, 0);
    EXPECT_EQ(fake.calls, plugged);
}

}  // namespace
