/*
 * Puts itself behind io_gate, so register accesses made through that gate arrive in transfer,
 * which hands them to read or write, and both record them in trace. With the camera model on,
 * control writes move its handshake on and leave a status for later reads to return. Whether data
 * was written since the last control write decides which way a byte travels.
 */
#include "tests/camera/fake_port.h"

#include <cstdio>
#include <sstream>

#include "camera/port_access.h"

namespace camera_test {

namespace {

constexpr unsigned FAKE_SLOT = FASTIO_GATE_SLOTS - 1;
constexpr std::uint16_t BASE = 0x378;

constexpr std::uint8_t STROBE_LOW = 0x06;
constexpr std::uint8_t STROBE_HIGH = 0x0E;
constexpr std::uint8_t ACK = 0x08;

}  // namespace

Access wr_data(std::uint8_t value) { return {true, BASE, value}; }
Access wr_control(std::uint8_t value) { return {true, BASE + 2, value}; }
Access rd_data(std::uint8_t value) { return {false, BASE, value}; }
Access rd_status(std::uint8_t value) { return {false, BASE + 1, value}; }

std::string describe(const std::vector<Access>& trace)
{
    std::ostringstream out;
    out << std::hex;
    for (const Access& a : trace)
        out << (a.write ? "w " : "r ") << a.address << "=" << int(a.value) << "\n";
    return out.str();
}

FakePort::FakePort()
    : saved_entry_(fastio_gate_table[FAKE_SLOT]), saved_gate_(io_gate)
{
    fastio_gate_table[FAKE_SLOT] = {&FakePort::transfer, this};
    // The slot index sits above the selector's low three bits, hence the shift.
    io_gate.selector = FAKE_SLOT << 3;
    io_gate.offset = 0;
}

FakePort::~FakePort()
{
    // Each gate puts back what it found, so gates that overlap in lifetime must be destroyed in
    // reverse order of creation.
    fastio_gate_table[FAKE_SLOT] = saved_entry_;
    io_gate = saved_gate_;
}

std::uint32_t FakePort::transfer(void* context, std::uint16_t code,
                                 std::uint16_t port, std::uint32_t value)
{
    auto* self = static_cast<FakePort*>(context);
    if (code == GATE_READ_8)
        return self->read(port) | self->read_junk;
    if (code == GATE_WRITE_8)
        self->write(port, static_cast<std::uint8_t>(value));
    return 0;
}

std::uint8_t FakePort::read(std::uint16_t address)
{
    std::uint8_t value = idle_status;
    // The low two address bits pick the register: 0x378 gives 0 for data, 0x379 gives 1 and 0x37A
    // gives 2. Anything but data is answered as status.
    if ((address & 3) == 0) {
        value = data_reads.value_or(last_data_);
    } else if (!status_script.empty()) {
        value = status_script.front();
        status_script.pop_front();
    } else if (camera) {
        value = camera_status_;
    } else if (status_at) {
        value = status_at(address);
    }
    trace.push_back({false, address, value});
    return value;
}

void FakePort::write(std::uint16_t address, std::uint8_t value)
{
    trace.push_back({true, address, value});
    if ((address & 3) == 0) {
        last_data_ = value;
        data_since_control_ = true;
    } else if ((address & 3) == 2 && camera) {
        camera_control(value);
    }
}

void FakePort::camera_control(std::uint8_t value)
{
    const bool phase = value == STROBE_LOW || value == STROBE_HIGH;
    // Returns before any state changes, so camera_status_ keeps its last value and a host waiting
    // for the next change sees none.
    if (phase && answer_phases && phases_ >= *answer_phases)
        return;  // no longer answering: the status stands
    if (phase)
        ++phases_;

    // A byte to the host goes as two halves, high one first. For 0xA7 this strobe leaves 0xA8, the
    // high half plus ACK, and the next STROBE_HIGH leaves 0x70, the low half with ACK clear.
    if (value == STROBE_LOW) {
        receiving_byte_ = !data_since_control_;
        if (receiving_byte_) {
            current_byte_ = 0;
            if (!to_host.empty()) {
                current_byte_ = to_host.front();
                to_host.pop_front();
            }
            ++bytes_to_host;
            camera_status_ = ACK | (current_byte_ & 0xF0);
        } else {
            from_host.push_back(last_data_);
            if (report_host_bytes)
                std::fprintf(stderr, "host byte %d\n", last_data_);
            camera_status_ = ACK;
        }
    } else if (value == STROBE_HIGH) {
        camera_status_ = receiving_byte_ ? static_cast<std::uint8_t>(current_byte_ << 4) : 0;
        receiving_byte_ = false;
    }
    // Cleared by any control write that gets this far, strobe or not, so a host byte must be
    // written after the previous control write to count.
    data_since_control_ = false;
}

}  // namespace camera_test
