// What the camera holds between two register accesses: where it is in the
// link's handshake and in a frame, the settings it was sent, and its counts.
// Plain data without a pointer, so that it can be saved to memory outside
// the process and loaded back by another one (a camera that outlives the
// program driving it).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "sim/port_registers.h"
#include "sim/tally.h"

namespace sim {

struct CameraTallies {
    Tally resets, commands, frames_started, frames_completed, bytes_to_host, protocol_errors;
};

enum class CameraPhase : std::uint8_t {
    command,      // waiting for a command byte
    parameter,    // waiting for the command's parameter
    frame_armed,  // the frame command's parameter is latched; its handshake ends next
    sending,      // each handshake sends one frame byte
};

// The settings are read from other threads while the bus runs: relaxed
// atomic accesses on plain fields.
inline void store_setting(int& field, int value)
{
    std::atomic_ref<int>(field).store(value, std::memory_order_relaxed);
}
inline int load_setting(const int& field)
{
    return std::atomic_ref<int>(const_cast<int&>(field)).load(std::memory_order_relaxed);
}

// Camera keeps these as its own members (it derives from this), so the
// register path reaches them as directly as any other member.
struct CameraState {
    // Register-path state.
    std::uint8_t status_ = CAMERA_STATUS_FIXED;
    std::uint8_t status_before_ = CAMERA_STATUS_FIXED;  // shown while the acknowledge is due
    std::uint32_t ack_reads_left_ = 0;
    bool idle_ = true;
    bool answering_ = true;
    bool unplug_due_ = false;  // unplug=N or N.F reached: go at the host's next control write
    bool byte_on_lines_ = false;
    CameraPhase phase_ = CameraPhase::command;
    unsigned idle_reads_ = 0;
    std::size_t pos_ = 0;   // the frame byte being sent
    std::size_t size_ = 0;  // bytes of the frame
    // pos_ at which strobe_rise leaves its fast path: the frame's end, or
    // before it the byte after which unplug=N.F cuts the frame.
    std::size_t stop_pos_ = 0;
    bool cutting_frame_ = false;

    std::uint8_t command_ = 0;

    // Settings as last received; lines and line length 0 until received.
    int brightness_ = 0, contrast_ = 0, white_balance_ = 0, lines_ = 0, line_length_ = 0, mode_ = 0;

    bool unplugged_once_ = false;
    bool awaiting_replug_ = false;
    std::uint64_t replug_at_ns_ = 0;  // on the model's clock, which every process shares

    CameraTallies tallies_;
};

static_assert(std::is_trivially_copyable_v<CameraState>, "the camera's state is copied as bytes");

}  // namespace sim
