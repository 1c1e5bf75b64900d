// Setting up the simulated printer bus, and everything besides the register
// path: pacing, tracing, counters and answering on request.
#include <algorithm>
#include <cstring>
#include <vector>

#include "sim/bus_state.h"
#include "sim/camera_commands.h"
#include "sim/thread_preemptions.h"

namespace sim {
namespace {

// What one register access costs at pace=real, about an ISA printer port.
constexpr std::uint64_t ACCESS_NS = 1000;
// The most that the accesses after a slow one make up, in accesses: an
// interrupt while the model spins (microseconds, a thousand times a second
// on a virtual machine), or a frame the model renders, is made up in full;
// a longer stall is not, nor any time the thread was preempted.
constexpr std::uint64_t CATCH_UP_ACCESSES = 100;
// An access that ran over its deadline by more than this looks at the
// thread's preemption count. Being switched out and back in takes longer.
constexpr std::uint64_t SLOW_ACCESSES = 1;

constexpr int REQUEST_STOP = 0;
constexpr int REQUEST_ANSWER = 1;

// The camera's part of the counters; reads and writes are the bus's.
Counters camera_counts(const CameraTallies& t)
{
    Counters c;
    c.resets = t.resets.get();
    c.commands = t.commands.get();
    c.frames_started = t.frames_started.get();
    c.frames_completed = t.frames_completed.get();
    c.bytes_to_host = t.bytes_to_host.get();
    c.protocol_errors = t.protocol_errors.get();
    return c;
}

}  // namespace

PrinterBus::Impl::Impl(const Options& options_in, Clock clock_in, PreemptionCount preemptions_in,
                       std::uint8_t* kept_wire)
    : options(options_in), clock(clock_in ? clock_in : model_clock()),
      preemptions(preemptions_in ? preemptions_in : thread_preemptions),
      pacing(options_in.pace == Pace::real), camera(options, clock, extras, kept_wire)
{
    // A test's clock paces in its own nanoseconds; otherwise the counter,
    // where the machine has a steady one.
    std::uint64_t access_ticks = ACCESS_NS;
    if (pacing && !clock_in) {
        const PaceCounter counter = pace_counter();
        counter_pacing = counter.counter;
        if (counter_pacing)
            access_ticks = counter.ticks_per_microsecond;
    }
    schedule = {access_ticks, CATCH_UP_ACCESSES * access_ticks, SLOW_ACCESSES * access_ticks};
    for (unsigned i = 0; i < PORT_COUNT; ++i) {
        ports[i].base = PRINTER_PORT_BASES[i];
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

// Takes pending requests and watches for the replug.
void PrinterBus::Impl::before_access()
{
    if (answering_request.load(std::memory_order_relaxed) != NO_REQUEST)
        take_answering_request();
    if (camera.awaiting_replug() && clock() >= camera.replug_at_ns()) {
        camera.power_on();
        refresh_extras();
    }
}

void PrinterBus::Impl::after_access(bool write, std::uint16_t address, std::uint8_t value,
                                    std::uint64_t entry)
{
    if (tracing)
        trace.push_back({write, address, value});
    if (pacing)
        pace_out(entry);
}

void PrinterBus::Impl::pace_out(std::uint64_t entry)
{
    schedule.deadline_for(entry);
    schedule.wait([this] { return pace_now(); }, [this] { return preemptions(); });
}

// The entry stamp comes first and the exit stamp last, so that everything
// the model does lies inside the access.
std::uint8_t PrinterBus::Impl::read_with_extras(std::uint16_t address)
{
    const std::uint64_t entry = pacing ? pace_now() : 0;
    before_access();
    const std::uint8_t value = read_register(address);
    after_access(false, address, value, entry);
    return value;
}

void PrinterBus::Impl::write_with_extras(std::uint16_t address, std::uint8_t value)
{
    const std::uint64_t entry = pacing ? pace_now() : 0;
    before_access();
    write_register(address, value);
    after_access(true, address, value, entry);
}

PrinterBus::PrinterBus(const Options& options, Clock clock, PreemptionCount preemptions)
    : impl_(std::make_unique<Impl>(options, clock, preemptions, nullptr))
{
}

PrinterBus::PrinterBus(const Options& options, std::uint8_t* kept_wire)
    : impl_(std::make_unique<Impl>(options, Clock{}, PreemptionCount{}, kept_wire))
{
}

PrinterBus::~PrinterBus() = default;

bool PrinterBus::covers(std::uint16_t address) const
{
    return std::any_of(std::begin(PRINTER_PORT_BASES), std::end(PRINTER_PORT_BASES), [&](std::uint16_t base) {
        return unsigned(address - base) < REGISTERS_PER_PORT;
    });
}

const Options& PrinterBus::options() const
{
    return impl_->options;
}

Counters PrinterBus::Impl::totals() const
{
    Counters c = camera_counts(camera.tallies());
    c.reads = reads.get();
    c.writes = writes.get();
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
            now.bytes_to_host - b.bytes_to_host,
            now.protocol_errors - b.protocol_errors};
}

std::uint64_t PrinterBus::protocol_errors_since_start() const
{
    return impl_->camera.tallies().protocol_errors.get();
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

std::size_t PrinterBus::state_bytes()
{
    return sizeof(BusSnapshot);
}

std::size_t PrinterBus::wire_bytes()
{
    return MAX_WIRE_BYTES;
}

void PrinterBus::save_state(void* to) const
{
    BusSnapshot snapshot;
    std::copy(std::begin(impl_->ports), std::end(impl_->ports), std::begin(snapshot.ports));
    snapshot.camera = impl_->camera.state();
    std::memcpy(to, &snapshot, sizeof snapshot);
}

void PrinterBus::load_state(const void* from)
{
    BusSnapshot snapshot;
    std::memcpy(&snapshot, from, sizeof snapshot);
    std::copy(std::begin(snapshot.ports), std::end(snapshot.ports), std::begin(impl_->ports));
    impl_->camera.restore(snapshot.camera);
    // A camera waiting to be plugged in again needs the clock watched.
    impl_->refresh_extras();
}

Counters PrinterBus::counters_in(const void* state)
{
    BusSnapshot snapshot;
    std::memcpy(&snapshot, state, sizeof snapshot);
    return camera_counts(snapshot.camera.tallies_);
}

void PrinterBus::set_camera_answering(bool answering)
{
    impl_->answering_request.store(answering ? REQUEST_ANSWER : REQUEST_STOP);
    impl_->extras.store(true);
}

}  // namespace sim
