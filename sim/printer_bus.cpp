// Setting up the simulated printer bus, and everything besides the register
// path: pacing, tracing, counters and answering on request.
#include <algorithm>
#include <vector>

#include "sim/bus_state.h"
#include "sim/model_clock.h"

namespace sim {
namespace {

// What one register access costs at pace=real, about an ISA printer port.
constexpr std::uint64_t ACCESS_NS = 1000;
// Overshoot carried into the next wait. An interrupt or a short preemption
// in the middle of the model's own wait (microseconds, a thousand times a
// second on a virtual machine) is made up by the accesses after it, so it is
// not charged to the host; a longer stall (the thread descheduled for long,
// stopped in a debugger) is not made up.
constexpr std::uint64_t MAX_CARRY_NS = 100 * ACCESS_NS;

constexpr int REQUEST_STOP = 0;
constexpr int REQUEST_ANSWER = 1;

// Paced accesses timed at start-up to learn the model's own overhead.
constexpr std::size_t CALIBRATION_ACCESSES = 4096;
// A calibration gap longer than this many times the median was interrupted.
constexpr std::uint64_t INTERRUPTED_GAP_FACTOR = 2;
// Not a register of any port: reads 0xFF and changes nothing.
constexpr std::uint16_t CALIBRATION_ADDRESS = 0;

// The mean of the gaps, those that were interrupted left out: the clock's
// reading time varies from one access to the next, so the mean, not the
// least, is what the model costs.
std::uint64_t typical_gap(std::vector<std::uint64_t> gaps)
{
    std::sort(gaps.begin(), gaps.end());
    const std::uint64_t limit = INTERRUPTED_GAP_FACTOR * gaps[gaps.size() / 2];
    std::uint64_t sum = 0;
    std::uint64_t count = 0;
    for (const std::uint64_t gap : gaps)
        if (gap <= limit) {
            sum += gap;
            ++count;
        }
    return count != 0 ? sum / count : 0;
}

}  // namespace

PrinterBus::Impl::Impl(const Options& options_in, Clock clock_in)
    : options(options_in), clock(clock_in ? clock_in : model_clock()),
      pacing(options_in.pace == Pace::real), camera(options, clock, extras)
{
    for (unsigned i = 0; i < PORT_COUNT; ++i) {
        ports[i].base = PORT_BASES[i];
        if (ports[i].base == options.camera_port) {
            camera_port = &ports[i];
            camera_base = ports[i].base;
        }
    }
    refresh_extras();
}

void PrinterBus::Impl::refresh_extras()
{
    extras.store(pacing || tracing || camera.awaiting_replug());
    // A request that arrived while the flag was being worked out must not be lost.
    if (answering_request.load() != NO_REQUEST)
        extras.store(true);
}

void PrinterBus::Impl::take_answering_request()
{
    const int request = answering_request.exchange(NO_REQUEST);
    if (request == REQUEST_STOP && camera.answering())
        camera.unplug();
    else if (request == REQUEST_ANSWER && camera_port && !camera.answering())
        camera.power_on();
    refresh_extras();
}

// Takes pending requests, watches for the replug, and returns the arrival
// time when pacing needs it.
std::uint64_t PrinterBus::Impl::before_access()
{
    if (answering_request.load(std::memory_order_relaxed) != NO_REQUEST)
        take_answering_request();
    if (!pacing && !camera.awaiting_replug())
        return 0;
    const std::uint64_t arrival = clock();
    if (camera.awaiting_replug() && arrival >= camera.replug_at_ns()) {
        camera.power_on();
        refresh_extras();
    }
    return arrival;
}

void PrinterBus::Impl::after_access(bool write, std::uint16_t address, std::uint8_t value,
                                    std::uint64_t arrival)
{
    if (tracing)
        trace.push_back({write, address, value});
    if (pacing)
        pace_out(arrival);
}

// Busy-waits until the access has lasted its microsecond. The overshoot of
// one wait shortens the next, so the average is exact, while time the host
// spends between accesses still adds on top. The gap since the last access
// includes the model's own path and its reading of the clock at arrival;
// that part is credited back, so only the host's own time adds on top.
void PrinterBus::Impl::pace_out(std::uint64_t arrival)
{
    const std::uint64_t gap = last_end_ns != 0 && arrival > last_end_ns ? arrival - last_end_ns : 0;
    if (calibrating && gap != 0)
        calibration_gaps.push_back(gap);
    // The model's mean cost is credited whole, even where one gap is shorter:
    // crediting no more than each gap would charge the host with every
    // reading of the clock that took longer than the mean.
    const std::uint64_t credit = gap != 0 ? model_overhead_ns : 0;
    const std::uint64_t intended_end = arrival + ACCESS_NS - carry_ns - credit;
    std::uint64_t now;
    do
        now = clock();
    while (now < intended_end);
    carry_ns = std::min(now - intended_end, MAX_CARRY_NS);
    last_end_ns = now;
}

std::uint8_t PrinterBus::Impl::read_with_extras(std::uint16_t address)
{
    const std::uint64_t arrival = before_access();
    const std::uint8_t value = read_register(address);
    after_access(false, address, value, arrival);
    return value;
}

void PrinterBus::Impl::write_with_extras(std::uint16_t address, std::uint8_t value)
{
    const std::uint64_t arrival = before_access();
    write_register(address, value);
    after_access(true, address, value, arrival);
}

PrinterBus::PrinterBus(const Options& options, Clock clock)
    : impl_(std::make_unique<Impl>(options, clock))
{
    // Only the real clock costs time to read; a test's clock is exact.
    if (impl_->pacing && !clock)
        calibrate_pacing();
}

// Times back-to-back paced accesses from a host that does nothing between
// them: what the gaps hold then is the model's own cost, to be credited.
void PrinterBus::calibrate_pacing()
{
    Impl& bus = *impl_;
    bus.calibration_gaps.reserve(CALIBRATION_ACCESSES);
    bus.calibrating = true;
    bus.last_end_ns = 0;
    for (std::size_t i = 0; i <= CALIBRATION_ACCESSES; ++i)
        (void)read(CALIBRATION_ADDRESS);
    bus.calibrating = false;
    bus.model_overhead_ns = bus.calibration_gaps.empty() ? 0 : typical_gap(bus.calibration_gaps);
    bus.calibration_gaps = {};
    bus.carry_ns = 0;
    bus.last_end_ns = 0;
    reset_counters();
}

PrinterBus::~PrinterBus() = default;

bool PrinterBus::covers(std::uint16_t address) const
{
    return std::any_of(std::begin(PORT_BASES), std::end(PORT_BASES), [&](std::uint16_t base) {
        return unsigned(address - base) < REGISTERS_PER_PORT;
    });
}

const Options& PrinterBus::options() const
{
    return impl_->options;
}

Counters PrinterBus::Impl::totals() const
{
    const CameraTallies& t = camera.tallies();
    Counters c;
    c.reads = reads.get();
    c.writes = writes.get();
    c.resets = t.resets.get();
    c.commands = t.commands.get();
    c.frames_started = t.frames_started.get();
    c.frames_completed = t.frames_completed.get();
    c.bytes_to_host = t.bytes_to_host.get();
    return c;
}

Counters PrinterBus::counters() const
{
    const Counters now = impl_->totals();
    const Counters& b = impl_->baseline;
    return {now.reads - b.reads,
            now.writes - b.writes,
            now.resets - b.resets,
            now.commands - b.commands,
            now.frames_started - b.frames_started,
            now.frames_completed - b.frames_completed,
            now.bytes_to_host - b.bytes_to_host};
}

void PrinterBus::reset_counters()
{
    // The counts themselves have one writer, the accessing thread; resetting
    // moves the baseline instead, so it may be done from any thread.
    impl_->baseline = impl_->totals();
}

void PrinterBus::set_tracing(bool on)
{
    impl_->tracing = on;
    impl_->refresh_extras();
}

const std::vector<TraceEntry>& PrinterBus::trace() const
{
    return impl_->trace;
}

void PrinterBus::clear_trace()
{
    impl_->trace.clear();
}

PrinterBus::Settings PrinterBus::camera_settings() const
{
    return impl_->camera.settings();
}

void PrinterBus::set_camera_answering(bool answering)
{
    impl_->answering_request.store(answering ? REQUEST_ANSWER : REQUEST_STOP);
    impl_->extras.store(true);
}

}  // namespace sim
