// Inside the simulated printer bus: the three ports, the camera on one of
// them, and what an access costs. The register path (read_register,
// write_register) is inline and touches no clock, lock or heap; pacing,
// tracing, requests from other threads and the replug watch run only while
// `extras` is raised.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "sim/camera.h"
#include "sim/model_clock.h"
#include "sim/pace_schedule.h"
#include "sim/port_registers.h"
#include "sim/printer_bus.h"
#include "sim/tally.h"

namespace sim {

struct Port {
    std::uint16_t base;
    std::uint8_t data = DATA_POWER_ON;       // the host's output latch
    std::uint8_t control = CONTROL_POWER_ON;
};

// What a bus holds between accesses, saved and loaded as one: the ports'
// latches and the camera's state.
struct BusSnapshot {
    Port ports[PORT_COUNT];
    CameraState camera;
};
static_assert(std::is_trivially_copyable_v<BusSnapshot>, "a bus's state is copied as bytes");

struct PrinterBus::Impl {
    Impl(const Options& options, Clock clock, PreemptionCount preemptions, std::uint8_t* kept_wire);

    std::uint8_t read_register(std::uint16_t address);
    void write_register(std::uint16_t address, std::uint8_t value);

    // The same with pacing, tracing and the rest of the extras.
    std::uint8_t read_with_extras(std::uint16_t address);
    void write_with_extras(std::uint16_t address, std::uint8_t value);
    void before_access();
    void after_access(bool write, std::uint16_t address, std::uint8_t value, std::uint64_t entry);
    // pace=real: the entry stamp, and the wait for the access's deadline.
    std::uint64_t pace_now() const { return counter_pacing ? read_pace_counter() : clock(); }
    void pace_out(std::uint64_t entry);
    void take_answering_request();
    void refresh_extras();
    Counters totals() const;

    Port* port_at(std::uint16_t address);
    std::uint8_t read_data_or_control(const Port& port, unsigned offset) const
    {
        if (offset == CONTROL_OFFSET)
            return port.control;
        // A bidirectional port with its lines turned to input does not see its own latch.
        if (options.bidirectional && (port.control & CONTROL_DATA_INPUT))
            return FLOATING_DATA;
        return port.data;
    }

    const Options options;
    const Clock clock;
    const PreemptionCount preemptions;
    std::atomic<bool> extras{false};

    // Answering requests from any thread, taken at the next access.
    static constexpr int NO_REQUEST = -1;
    std::atomic<int> answering_request{NO_REQUEST};

    const bool pacing;
    bool counter_pacing = false;  // on the time-stamp counter, else on `clock`
    PaceSchedule schedule{};
    bool tracing = false;
    std::vector<TraceEntry> trace;

    Port ports[PORT_COUNT];
    // Base of the camera's port, widened so that "no camera" matches no address.
    static constexpr std::uint32_t NO_CAMERA_BASE = 0x10000;
    std::uint32_t camera_base = NO_CAMERA_BASE;
    Port* camera_port = nullptr;
    Camera camera;

    Tally reads, writes;
    Counters baseline;  // what reset_counters saw
};

inline Port* PrinterBus::Impl::port_at(std::uint16_t address)
{
    for (Port& port : ports)
        if (unsigned(address - port.base) < REGISTERS_PER_PORT)
            return &port;
    return nullptr;
}

inline std::uint8_t PrinterBus::Impl::read_register(std::uint16_t address)
{
    reads.bump();
    unsigned offset = std::uint32_t(address) - camera_base;
    if (offset == STATUS_OFFSET)
        return camera.status();
    if (offset < REGISTERS_PER_PORT)
        return read_data_or_control(*camera_port, offset);
    const Port* port = port_at(address);
    if (!port)
        return UNMAPPED_READ;
    offset = unsigned(address - port->base);
    if (offset == STATUS_OFFSET)
        return EMPTY_PORT_STATUS;
    return read_data_or_control(*port, offset);
}

inline void PrinterBus::Impl::write_register(std::uint16_t address, std::uint8_t value)
{
    writes.bump();
    const unsigned offset = std::uint32_t(address) - camera_base;
    if (offset == CONTROL_OFFSET) {
        const std::uint8_t before = camera_port->control;
        camera_port->control = value;
        camera.control_written(before, value, camera_port->data);
        return;
    }
    if (offset == DATA_OFFSET) {
        camera_port->data = value;
        camera.data_written();
        return;
    }
    Port* port = port_at(address);
    if (!port)
        return;
    if (address == port->base + DATA_OFFSET)
        port->data = value;
    else if (address == port->base + CONTROL_OFFSET)
        port->control = value;
    // The status register is driven from outside: writes to it go nowhere.
}

}  // namespace sim
