// A fake printer port behind the port-access gate, for tests of exact
// register sequences. It records every access and answers status reads from
// a script, from a per-address function, or from a minimal camera that
// acknowledges every handshake phase at once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fastio/gate.h"

namespace camera_test {

struct Access {
    bool write;
    std::uint16_t address;
    std::uint8_t value;
    bool operator==(const Access&) const = default;
};

// Shorthand for expected traces at the port 0x378.
Access wr_data(std::uint8_t value);
Access wr_control(std::uint8_t value);
Access rd_data(std::uint8_t value);
Access rd_status(std::uint8_t value);
std::string describe(const std::vector<Access>& trace);

class FakePort {
public:
    // Installs itself in a gate slot and points io_gate at it; the previous
    // slot entry and io_gate come back on destruction.
    FakePort();
    ~FakePort();
    FakePort(const FakePort&) = delete;
    FakePort& operator=(const FakePort&) = delete;

    // Status reads, in order of precedence: the script (consumed), the
    // camera model, status_at, then idle_status.
    std::deque<std::uint8_t> status_script;
    std::function<std::uint8_t(std::uint16_t address)> status_at;
    std::uint8_t idle_status = 0x00;

    // Data reads return this, or else the last byte written (a port that
    // stays output).
    std::optional<std::uint8_t> data_reads;

    // Bits that the gate leaves above the byte on every read.
    std::uint32_t read_junk = 0;

    // The camera model: a strobe phase that follows data writes takes a byte
    // from the host; any other is half of a byte to the host, taken from
    // to_host (0 once empty). It stops answering after answer_phases phases.
    bool camera = false;
    std::deque<std::uint8_t> to_host;
    std::vector<std::uint8_t> from_host;
    std::uint64_t bytes_to_host = 0;
    std::optional<std::uint64_t> answer_phases;
    // Writes "host byte N" on standard error for each byte from the host.
    bool report_host_bytes = false;

    std::vector<Access> trace;

private:
    static std::uint32_t transfer(void* context, std::uint16_t code,
                                  std::uint16_t port, std::uint32_t value);
    std::uint8_t read(std::uint16_t address);
    void write(std::uint16_t address, std::uint8_t value);
    void camera_control(std::uint8_t value);

    std::uint8_t last_data_ = 0;
    std::uint8_t camera_status_ = 0;
    bool data_since_control_ = false;
    bool receiving_byte_ = false;
    std::uint8_t current_byte_ = 0;
    std::uint64_t phases_ = 0;
    fastio_gate_entry saved_entry_{};
    FARPTR48 saved_gate_{};
};

}  // namespace camera_test
