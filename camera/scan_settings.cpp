// Sending the complete set of settings to the camera.
#include "camera/camera_commands.h"
#include "camera/link.h"
#include "camera/scan.h"
#include "core/camera_record.h"

namespace {

// Sent as brightness twice between the first and the fourth real one.
constexpr int BRIGHTNESS_PULSE = 1;
constexpr int TOP_LINE = 1;
constexpr int LEFT_COLUMN = 7;

// Bytes per line at 4 bits per pixel, groups of three bytes otherwise.
int line_length()
{
    return camera->bpp == BPP_16_GREYS ? camera->width / 2 : camera->width / 4;
}

// The parameter goes out as its low 8 bits; qc_send drops the rest.
int send_pair(int command, int parameter)
{
    qc_send(command);
    return qc_send(parameter);
}

}  // namespace

int qc_apply_settings()
{
    qc_pick_mode();  // cannot fail: start-up has checked resolution and depth
    qc_link_reset();

    // Each value is read from the record as it is sent, so a picture setting
    // stored meanwhile goes out at once.
    send_pair(CMD_SET_BRIGHTNESS, camera->brightness);
    send_pair(CMD_SET_BRIGHTNESS, BRIGHTNESS_PULSE);
    send_pair(CMD_SET_BRIGHTNESS, BRIGHTNESS_PULSE);
    send_pair(CMD_SET_BRIGHTNESS, camera->brightness);
    send_pair(CMD_SET_BRIGHTNESS, camera->brightness);
    send_pair(CMD_SET_BRIGHTNESS, camera->brightness);
    send_pair(CMD_SET_LINES, camera->height);
    send_pair(CMD_SET_LINE_LENGTH, line_length());
    send_pair(CMD_SET_LINES, camera->height);
    send_pair(CMD_SET_LINE_LENGTH, line_length());
    send_pair(CMD_SET_TOP, TOP_LINE);
    send_pair(CMD_SET_LEFT, LEFT_COLUMN);
    send_pair(CMD_SET_CONTRAST, camera->contrast);
    return send_pair(CMD_SET_WHITE_BALANCE, camera->whitebal);
}
