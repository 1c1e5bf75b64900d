// What the camera can take, and what it notices when the host sends
// something else. It judges from the wires alone:
//
// - A handshake after the host has put a byte on the data lines sends that
//   byte; a handshake without one asks for a nibble. (Data written while the
//   camera is held in reset, such as the link reset's test byte, is no byte
//   for it.)
// - Outside a frame it takes a command byte, then that command's parameter.
//   It knows the commands 7, 11, 13, 15, 17, 19, 25 and 31; any other
//   command byte is most likely a parameter taken as a command, one byte out
//   of step.
// - A frame command's parameter must be one of the six transfer modes, and
//   the lines and line length it was sent must fit in the field of that
//   mode: a mode that does not fit is a stray byte taken as the mode.
// - Nibbles are asked for only while a frame is being sent, and no byte is
//   sent meanwhile.
// - With ack=N the host changes the strobe only once the camera has
//   answered the last change.
//
// Each violation is one "protocol ..." line in the log and one count; the
// camera then goes on as it would anyway (a byte is latched whatever it is,
// a nibble handed out whatever was sent), so the checks change nothing the
// host sees.
#include <algorithm>
#include <iterator>

#include "sim/camera.h"
#include "sim/camera_commands.h"

namespace sim {

void Camera::nibble_asked_outside_frame()
{
    tallies_.protocol_errors.bump();
    log_.protocol("nibble asked for while no frame is being sent");
}

void Camera::byte_sent_during_frame(std::uint8_t byte)
{
    tallies_.protocol_errors.bump();
    log_.protocol("byte %d sent while a frame is being sent", byte);
}

void Camera::strobe_before_acknowledge()
{
    tallies_.protocol_errors.bump();
    log_.protocol("strobe changed before the camera acknowledged the last change");
    ack_reads_left_ = 0;  // the change due is overtaken by this one
}

void Camera::check_command(std::uint8_t command)
{
    if (std::find(std::begin(KNOWN_COMMANDS), std::end(KNOWN_COMMANDS), command) != std::end(KNOWN_COMMANDS))
        return;
    tallies_.protocol_errors.bump();
    log_.protocol("unknown command %d", command);
}

void Camera::check_frame_request(int mode)
{
    if (std::find(std::begin(TRANSFER_MODES), std::end(TRANSFER_MODES), mode) == std::end(TRANSFER_MODES)) {
        tallies_.protocol_errors.bump();
        log_.protocol("frame asked for in transfer mode %d, which is none of 0, 2, 4, 6, 8, 10", mode);
        return;
    }
    // Lines and line length not sent yet mean the mode's whole field.
    const int lines = load_setting(lines_);
    const int width = load_setting(line_length_) * pixels_per_unit(mode);
    if (lines <= field_height(mode) && width <= field_width(mode))
        return;
    tallies_.protocol_errors.bump();
    log_.protocol("frame asked for in transfer mode %d (%d x %d) after %d lines of %d pixels", mode,
                  field_width(mode), field_height(mode), lines, width);
}

}  // namespace sim
