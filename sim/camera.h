// The camera on its printer port: the link's two-phase handshake, the
// commands, and the frames it sends. It sees only what is on the wires: the
// control lines and data latch the host writes, and the status lines it
// drives itself.
//
// The handshake and the status read are inline: they run for every register
// access of a frame. Everything that happens once per byte received or once
// per frame lives in camera.cpp; the checks of what the host sends live in
// camera_protocol.cpp.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "sim/camera_state.h"
#include "sim/event_log.h"
#include "sim/port_registers.h"
#include "sim/printer_bus.h"

namespace sim {

class Camera : private CameraState {
public:
    // extras is raised when the bus must start watching the clock for a
    // replug. kept_wire, when given, holds the frame being sent
    // (PrinterBus::wire_bytes() long) outside this object, and the log is
    // then added to rather than begun afresh: the camera outlives the
    // object (its state goes with save and load).
    Camera(const Options& options, const Clock& clock, std::atomic<bool>& extras,
           std::uint8_t* kept_wire = nullptr);

    // The status lines, as the host reads them. With ack=N a change the
    // camera makes on a strobe shows only after N more reads.
    std::uint8_t status()
    {
        if (ack_reads_left_ != 0) [[unlikely]] {
            --ack_reads_left_;
            return status_before_;
        }
        if (idle_)
            idle_tick();
        return status_;
    }

    // The host wrote the data register. What the camera can tell from the
    // wires is that the host put a byte on the lines: a handshake after that
    // sends the byte, a handshake without it asks for a nibble. (A real
    // camera sees only lines that change; the model sees every write, so a
    // byte sent twice in a row is told apart too. That only sharpens the
    // checks: what the camera answers does not depend on it.)
    void data_written() { byte_on_lines_ = true; }

    // The host wrote the control register; data is the port's data latch.
    void control_written(std::uint8_t before, std::uint8_t now, std::uint8_t data)
    {
        if (unplug_due_) [[unlikely]] {
            // The host has read the last nibble it was to get; now the camera goes.
            unplug_due_ = false;
            unplug();
        }
        const std::uint8_t changed = before ^ now;
        if (!(changed & (CONTROL_RUN | CONTROL_STROBE)) || !answering_)
            return;
        if (changed & CONTROL_RUN) {
            if (!(now & CONTROL_RUN)) {
                reset();
                return;
            }
            // Out of reset: what the host wrote meanwhile was no byte for the camera.
            byte_on_lines_ = false;
        }
        if (!(now & CONTROL_RUN))
            return;  // held in reset: the strobe means nothing
        if (changed & CONTROL_STROBE) {
            if (ack_reads_left_ != 0) [[unlikely]]
                strobe_before_acknowledge();
            if (now & CONTROL_STROBE)
                strobe_rise();
            else
                strobe_fall(data);
        }
    }

    bool answering() const { return answering_; }
    void unplug();    // stops answering at once
    void power_on();  // answers again, as when first switched on
    bool awaiting_replug() const { return awaiting_replug_; }
    std::uint64_t replug_at_ns() const { return replug_at_ns_; }

    const CameraTallies& tallies() const { return tallies_; }
    PrinterBus::Settings settings() const;

    // Everything the camera holds between accesses, and back.
    const CameraState& state() const { return *this; }
    void restore(const CameraState& state) { static_cast<CameraState&>(*this) = state; }

private:
    using Phase = CameraPhase;

    // First phase (strobe falls): latch a byte, or put up a high nibble.
    void strobe_fall(std::uint8_t data)
    {
        const bool byte_sent = byte_on_lines_;
        byte_on_lines_ = false;
        if (phase_ == Phase::sending) {
            if (byte_sent) [[unlikely]]
                byte_sent_during_frame(data);
            show(std::uint8_t((wire_[pos_] & STATUS_NIBBLE) | STATUS_ACK | CAMERA_STATUS_FIXED));
            return;
        }
        show(std::uint8_t(status_ | STATUS_ACK));
        idle_ = false;
        if (!byte_sent) [[unlikely]] {
            // The camera takes the lines as a byte all the same; that byte
            // was never the host's, so it is not judged as one.
            nibble_asked_outside_frame();
            take_byte(data);
            return;
        }
        receive(data);
    }

    // Second phase (strobe rises): drop the acknowledge; while sending, put
    // up the low nibble and move to the next byte.
    void strobe_rise()
    {
        if (phase_ == Phase::sending) {
            show(std::uint8_t((wire_[pos_] << 4) | CAMERA_STATUS_FIXED));
            tallies_.bytes_to_host.bump();
            if (++pos_ >= stop_pos_) [[unlikely]]
                reached_stop();
            return;
        }
        show(std::uint8_t(status_ & ~STATUS_ACK));
        end_receive();
    }

    // The status the camera puts up now; with ack=N the host sees it after
    // N more reads, and the old one until then.
    void show(std::uint8_t next)
    {
        if (ack_reads_ != 0) [[unlikely]] {
            status_before_ = status_;
            ack_reads_left_ = ack_reads_;
        }
        status_ = next;
    }

    // At rest the sensor's lines flicker: the nibble flips every third read.
    void idle_tick()
    {
        if (++idle_reads_ == IDLE_READS_PER_FLIP) {
            idle_reads_ = 0;
            status_ ^= STATUS_NIBBLE;
        }
    }
    static constexpr unsigned IDLE_READS_PER_FLIP = 3;

    void receive(std::uint8_t byte);  // a byte the host sent
    void take_byte(std::uint8_t byte);  // any byte latched: a command, or its parameter
    void take_parameter(std::uint8_t parameter);
    void end_receive();
    void start_frame(int mode);
    void reached_stop();  // the frame's end, or the byte after which it is cut
    void finish_frame();
    void reset();
    void rest();  // command state, acknowledge low, nibble flickering

    // Protocol checks (camera_protocol.cpp): each violation is counted and
    // logged as one "protocol ..." line.
    void nibble_asked_outside_frame();
    void byte_sent_during_frame(std::uint8_t byte);
    void strobe_before_acknowledge();
    void check_command(std::uint8_t command);
    void check_frame_request(int mode);

    const Options& options_;
    const Clock& clock_;
    std::atomic<bool>& extras_;
    EventLog log_;
    const std::uint32_t ack_reads_;

    std::vector<std::uint8_t> grey_;      // one frame's grey values, reused
    std::vector<std::uint8_t> own_wire_;  // the frame as sent, unless it is kept outside
    std::uint8_t* wire_;                  // where the frame as sent is
};

}  // namespace sim
