// The simulated printer ports at 0x378, 0x278 and 0x3BC, with the camera on
// one of them. A device model: it answers register reads and writes as the
// hardware would and knows nothing of the program driving it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "sim/sim_options.h"

namespace sim {

// Nanoseconds on a monotonic clock; replaceable so tests can fake time.
using Clock = std::function<std::uint64_t()>;

// How often the thread driving the bus has been preempted (switched out
// while it could have run) so far; replaceable so tests can fake it.
using PreemptionCount = std::function<std::uint64_t()>;

struct Counters {
    std::uint64_t reads = 0;            // register reads on any port
    std::uint64_t writes = 0;           // register writes on any port
    std::uint64_t resets = 0;           // camera resets (control bit 2 low)
    std::uint64_t commands = 0;         // commands decoded, parameters included once
    std::uint64_t frames_started = 0;   // command 7 received
    std::uint64_t frames_completed = 0; // every byte of a frame delivered
    std::uint64_t bytes_to_host = 0;    // camera-to-host bytes delivered
    std::uint64_t protocol_errors = 0;  // what the camera could not take (each one logged)
};

struct TraceEntry {
    bool write;             // false: a read
    std::uint16_t address;
    std::uint8_t value;     // written, or returned by the read
};

class Camera;

class PrinterBus {
public:
    // preemptions: by default the driving thread's involuntary context
    // switches, looked at only after an access that took too long.
    explicit PrinterBus(const Options& options, Clock clock = {}, PreemptionCount preemptions = {});
    // A camera that outlives this object (and the process): the frame it is
    // sending lives in kept_wire (wire_bytes() long), which may be memory
    // that other processes map, and everything else the ports and camera
    // hold between accesses goes out with save_state and comes back with
    // load_state. Its log is added to, not begun afresh.
    PrinterBus(const Options& options, std::uint8_t* kept_wire);
    ~PrinterBus();
    PrinterBus(const PrinterBus&) = delete;
    PrinterBus& operator=(const PrinterBus&) = delete;

    // True for the data, status and control registers of the three ports.
    bool covers(std::uint16_t address) const;
    // Addresses outside the ports read 0xFF; writes there are dropped.
    std::uint8_t read(std::uint16_t address);
    void write(std::uint16_t address, std::uint8_t value);

    const Options& options() const;
    Counters counters() const;
    void reset_counters();
    // Protocol errors since the bus was made, whatever reset_counters did:
    // what the checks after every test run look at.
    std::uint64_t protocol_errors_since_start() const;

    // Register trace for tests: off by default; when on, every access is kept.
    // Only for a bus driven and inspected on one thread.
    void set_tracing(bool on);
    const std::vector<TraceEntry>& trace() const;
    void clear_trace();

    // Picture settings the camera holds now (as last received). lines and
    // line_length are 0 until received; mode is that of the last frame
    // command. Counters and settings may be read from any thread.
    struct Settings {
        int brightness, contrast, white_balance, lines, line_length, mode;
    };
    Settings camera_settings() const;

    // Makes the camera stop (false) or resume (true) answering, as if it
    // were unplugged or plugged in again; taken at the next register access,
    // so it may be called from any thread.
    void set_camera_answering(bool answering);

    // The ports' latches and the camera's state as bytes (state_bytes()
    // long, any alignment), between accesses on the driving thread. A state
    // saved by one process loads in another running the same program with
    // the same options; the frame being sent is the kept wire's.
    static std::size_t state_bytes();
    static std::size_t wire_bytes();
    void save_state(void* to) const;
    void load_state(const void* from);
    // The camera's counts in a saved state (reads and writes are the
    // driving process's own and come out 0).
    static Counters counters_in(const void* state);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
