// Transferring one frame into frame_buffer.
//
// The camera delivers the rows top to bottom, each from its first column to
// its last; frame_buffer keeps the rows bottom-up with the columns in scan
// order. Each pixel is decoded as its byte arrives and stored straight at its
// final place, so the frame needs no scratch memory and no second pass.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "camera/camera_commands.h"
#include "camera/link.h"
#include "camera/pixel_decode.h"
#include "camera/scan.h"
#include "core/camera_record.h"
#include "core/control_state.h"
#include "core/frame_buffer.h"

bool qc_frame_complete = false;

namespace {

// Where the next pixel in scan order goes: scan row r, column c lands at
// (height - 1 - r) * width + c.
struct pixel_cursor {
    std::size_t row_offset;  // start of the buffer row being filled
    std::size_t column;
    std::size_t width;
};

inline void put_pixel(pixel_cursor& cursor, std::uint8_t grey)
{
    frame_buffer[cursor.row_offset + cursor.column] = grey;
    if (++cursor.column == cursor.width) {
        cursor.column = 0;
        cursor.row_offset -= cursor.width;  // wraps past the last row, never used then
    }
}

// The program ending leaves a frame between two bytes: quit_requested is
// looked at after every BYTES_PER_QUIT_LOOK bytes (about a millisecond on a
// real port; the waits of a slow camera look at it themselves), so that Exit
// never waits for the rest of a frame. The camera is left mid-frame; the
// next start's link reset puts it back at rest.
constexpr long BYTES_PER_QUIT_LOOK = 192;  // a multiple of 3: whole groups at 6 bits per pixel

bool leaving_the_frame()
{
    if (quit_requested.load() == 0)
        return false;
    qc_link_abandon();
    return true;
}

// A failed handshake ends the frame: the rest of frame_buffer keeps the
// previous frame rather than a run of zeros.
void receive_4bpp(long bytes, pixel_cursor& cursor)
{
    for (long done = 0; done < bytes && !leaving_the_frame();) {
        const long end = std::min(bytes, done + BYTES_PER_QUIT_LOOK);
        for (; done < end; ++done) {
            const int byte = qc_read_pair();
            if (qc_link_failed)
                return;
            put_pixel(cursor, decode_nibble(byte >> 4));
            put_pixel(cursor, decode_nibble(byte & 15));
        }
    }
}

void receive_6bpp(long groups, pixel_cursor& cursor)
{
    constexpr long GROUPS_PER_QUIT_LOOK = BYTES_PER_QUIT_LOOK / 3;
    for (long done = 0; done < groups && !leaving_the_frame();) {
        const long end = std::min(groups, done + GROUPS_PER_QUIT_LOOK);
        for (; done < end; ++done) {
            const int b0 = qc_read_pair();
            const int b1 = qc_read_pair();
            const int b2 = qc_read_pair();
            if (qc_link_failed)
                return;
            put_pixel(cursor, decode_6bit(six_bit_first(b0, b1)));
            put_pixel(cursor, decode_6bit(six_bit_second(b0, b1)));
            put_pixel(cursor, decode_6bit(six_bit_third(b1, b2)));
            put_pixel(cursor, decode_6bit(six_bit_fourth(b1, b2)));
        }
    }
}

}  // namespace

unsigned char* qc_scan()
{
    const std::size_t width = static_cast<std::size_t>(camera->width);
    const std::size_t height = static_cast<std::size_t>(camera->height);
    const long pixels = static_cast<long>(camera->width) * camera->height;
    pixel_cursor cursor = {(height - 1) * width, 0, width};

    // From the first pixel stored until the last, frame_buffer holds new
    // rows over the previous frame.
    qc_frame_complete = false;
    qc_send(CMD_SEND_FRAME);
    qc_send(camera->transfer_mode);

    switch (camera->bpp) {
    case BPP_16_GREYS:
        receive_4bpp(pixels / 2, cursor);
        break;
    case BPP_64_GREYS:
        receive_6bpp(pixels / 4, cursor);
        break;
    default:
        std::fputs("Unknown bit depth in qc_scan.  Exiting.\n", stderr);
        std::exit(1);
    }

    if (qc_link_failed)
        return frame_buffer;  // cut short, or left; the link stays quiet until revived
    qc_frame_complete = true;
    qc_link_reset();
    return frame_buffer;
}
