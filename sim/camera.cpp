// The camera's commands, frames, resets and power.
#include "sim/camera.h"

#include <algorithm>
#include <cmath>

#include "sim/camera_commands.h"
#include "sim/pixel_packing.h"
#include "sim/scene.h"

namespace sim {
namespace {

constexpr int LEVELS_4BPP = 16;
constexpr int LEVELS_6BPP = 64;

// Settings at power-on.
constexpr int POWER_ON_BRIGHTNESS = 135;
constexpr int POWER_ON_CONTRAST = 200;
constexpr int POWER_ON_WHITE_BALANCE = 128;

constexpr double NS_PER_SECOND = 1e9;

}  // namespace

Camera::Camera(const Options& options, const Clock& clock, std::atomic<bool>& extras, std::uint8_t* kept_wire)
    : options_(options), clock_(clock), extras_(extras),
      log_(options.log_path, kept_wire != nullptr ? EventLog::adding : EventLog::afresh),
      ack_reads_(options.ack_reads), grey_(MAX_PIXELS), own_wire_(kept_wire != nullptr ? 0 : MAX_WIRE_BYTES),
      wire_(kept_wire != nullptr ? kept_wire : own_wire_.data())
{
    power_on();
    const bool attached = std::find(std::begin(PRINTER_PORT_BASES), std::end(PRINTER_PORT_BASES),
                                    options_.camera_port) != std::end(PRINTER_PORT_BASES);
    if (!attached)
        answering_ = false;  // camera=none: no camera on any port
    else if (options_.unplug_after_frames == 0u && !options_.unplug_within_frame) {
        unplugged_once_ = true;  // "after no frames": unplugged from the start
        unplug();
    }
}

PrinterBus::Settings Camera::settings() const
{
    return {load_setting(brightness_), load_setting(contrast_), load_setting(white_balance_),
            load_setting(lines_),      load_setting(line_length_), load_setting(mode_)};
}

void Camera::rest()
{
    phase_ = Phase::command;
    status_ = std::uint8_t((status_ & STATUS_NIBBLE) | CAMERA_STATUS_FIXED);
    idle_ = true;
    idle_reads_ = 0;
}

void Camera::power_on()
{
    answering_ = true;
    awaiting_replug_ = false;
    status_ = CAMERA_STATUS_FIXED;
    ack_reads_left_ = 0;
    byte_on_lines_ = false;  // no byte seen yet
    rest();
    store_setting(brightness_, POWER_ON_BRIGHTNESS);
    store_setting(contrast_, POWER_ON_CONTRAST);
    store_setting(white_balance_, POWER_ON_WHITE_BALANCE);
    store_setting(lines_, 0);
    store_setting(line_length_, 0);
    store_setting(mode_, 0);
}

void Camera::unplug()
{
    answering_ = false;
    phase_ = Phase::command;  // a frame in progress is lost
    status_ = EMPTY_PORT_STATUS;
    ack_reads_left_ = 0;
    idle_ = false;
    if (options_.replug_after_seconds) {
        awaiting_replug_ = true;
        replug_at_ns_ = clock_() + std::uint64_t(*options_.replug_after_seconds * NS_PER_SECOND);
        extras_.store(true);
    }
}

void Camera::reset()
{
    ack_reads_left_ = 0;  // a reset drops whatever was about to show
    rest();
    tallies_.resets.bump();
    log_.reset();
}

void Camera::receive(std::uint8_t byte)
{
    if (phase_ == Phase::command)
        check_command(byte);
    take_byte(byte);
}

void Camera::take_byte(std::uint8_t byte)
{
    if (phase_ == Phase::command) {
        command_ = byte;
        phase_ = Phase::parameter;
    } else {
        take_parameter(byte);
    }
}

void Camera::take_parameter(std::uint8_t parameter)
{
    tallies_.commands.bump();
    log_.command(command_, parameter);
    phase_ = Phase::command;
    switch (command_) {
    case CMD_SEND_FRAME:
        check_frame_request(parameter);
        start_frame(parameter);
        phase_ = Phase::frame_armed;
        break;
    case CMD_BRIGHTNESS:
        store_setting(brightness_, parameter);
        break;
    case CMD_LINES:
        store_setting(lines_, parameter);
        break;
    case CMD_LINE_LENGTH:
        store_setting(line_length_, parameter);
        break;
    case CMD_CONTRAST:
        store_setting(contrast_, parameter);
        break;
    case CMD_WHITE_BALANCE:
        store_setting(white_balance_, parameter);
        break;
    case CMD_FIXED_13:
    case CMD_FIXED_15:
    default:
        break;  // taken and logged, nothing to keep
    }
}

void Camera::end_receive()
{
    if (phase_ == Phase::frame_armed) {
        // The frame command's handshake is over: the next ones carry the frame.
        phase_ = Phase::sending;
        pos_ = 0;
        if (pos_ >= stop_pos_)
            reached_stop();
        return;
    }
    idle_ = phase_ == Phase::command;
    idle_reads_ = 0;
}

// Renders the whole frame and packs it for the wire, so that the handshakes
// only hand out bytes already made.
void Camera::start_frame(int mode)
{
    tallies_.frames_started.bump();
    store_setting(mode_, mode);
    const bool six_bits = six_bits_per_pixel(mode);
    const int scale = mode_scale(mode);
    const int per_unit = pixels_per_unit(mode);
    int lines = load_setting(lines_);
    int line_length = load_setting(line_length_);
    if (lines == 0)
        lines = field_height(mode);
    if (line_length == 0)
        line_length = field_width(mode) / per_unit;

    const FrameRequest request{line_length * per_unit, lines, six_bits ? LEVELS_6BPP : LEVELS_4BPP,
                               1 << scale, clock_()};
    const PictureSettings picture{load_setting(brightness_),
                                  load_setting(contrast_),
                                  load_setting(white_balance_)};
    render_scene(options_.scene, request, picture, options_.seed, grey_.data());
    const std::size_t pixels = std::size_t(request.width) * std::size_t(request.height);
    size_ = six_bits ? pack_6bpp(grey_.data(), pixels, wire_) : pack_4bpp(grey_.data(), pixels, wire_);

    // unplug=N.F: frame N+1, the first one asked for after N complete ones,
    // is cut after the fraction F of its bytes.
    stop_pos_ = size_;
    cutting_frame_ = options_.unplug_within_frame && !unplugged_once_ &&
                     tallies_.frames_completed.get() >= *options_.unplug_after_frames;
    if (cutting_frame_)
        stop_pos_ = std::min(size_, std::size_t(std::floor(*options_.unplug_within_frame * double(size_))));
}

void Camera::reached_stop()
{
    if (cutting_frame_ && pos_ < size_) {
        // The byte's low nibble is still on the lines for the host to read.
        cutting_frame_ = false;
        unplugged_once_ = true;
        unplug_due_ = true;
        stop_pos_ = size_;
        return;
    }
    finish_frame();
}

void Camera::finish_frame()
{
    rest();
    tallies_.frames_completed.bump();
    if (options_.unplug_after_frames && !options_.unplug_within_frame && !unplugged_once_ &&
        tallies_.frames_completed.get() >= *options_.unplug_after_frames) {
        unplugged_once_ = true;
        unplug_due_ = true;  // the last nibble is still on the lines for the host to read
    }
}

}  // namespace sim
