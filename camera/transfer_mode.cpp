// The transfer mode from resolution and depth: the program's check of both.
#include <cstdio>

#include "camera/camera_commands.h"
#include "camera/scan.h"
#include "core/camera_record.h"

namespace {

struct camera_format {
    int width;
    int height;
    int base_mode;
};

constexpr camera_format FORMATS[] = {
    {80, 60, MODE_80_60},
    {160, 120, MODE_160_120},
    {320, 240, MODE_320_240},
};

const camera_format* find_format(int width, int height)
{
    for (const camera_format& format : FORMATS)
        if (format.width == width && format.height == height)
            return &format;
    return nullptr;
}

}  // namespace

int qc_pick_mode()
{
    const camera_format* format = find_format(camera->width, camera->height);
    if (format == nullptr) {
        std::fprintf(stderr, "Error: unsupported resolution (%d x %d)!\n",
                     camera->width, camera->height);
        return 1;
    }

    // Set anew each time, so repeated calls give the same mode.
    camera->transfer_mode = format->base_mode;
    if (camera->bpp == BPP_16_GREYS)
        return 0;
    if (camera->bpp == BPP_64_GREYS) {
        camera->transfer_mode += MODE_6BPP_OFFSET;
        return 0;
    }
    std::fputs("Error: Unsupported bit depth\n", stderr);
    return 1;
}

int qc_set_resolution(int width, int height)
{
    camera->width = width;
    camera->height = height;
    return qc_pick_mode();
}
