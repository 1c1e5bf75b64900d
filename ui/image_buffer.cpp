/*
 * Describes the camera frame as an 8-bit bitmap, copies the values DIVE needs into the viewer and
 * registers frame_buffer as its image buffer. The camera record must already hold the frame size,
 * and dive_instance must be open.
 */
#include "ui/image_buffer.h"

#include "core/camera_record.h"
#include "core/frame_buffer.h"
#include "ui/bitmap_header.h"

namespace {

constexpr ULONG PALETTE_ENTRY_BYTES = 4;  // RGB2
constexpr ULONG PALETTE_ENTRIES = 256;
constexpr ULONG INFO_HEADER_SIZE = 28;    // the fields up to cbImage
constexpr USHORT ONE_PLANE = 1;
constexpr USHORT BITS_PER_PIXEL = 8;      // palette indices, one byte a pixel
constexpr ULONG UNCOMPRESSED = 0;
constexpr ULONG DIVE_LINE_LENGTH = 0;     // the format's own: width bytes for LUT8

void describe_frame(BITMAPFILEHEADER2* description)
{
    description->usType = BFT_BMAP;
    description->cbSize = BITMAP_DESCRIPTION_SIZE;
    // The offset counts 256 * 4 = 1024 palette bytes after the description.
    description->offBits = BITMAP_DESCRIPTION_SIZE + PALETTE_ENTRIES * PALETTE_ENTRY_BYTES;
    description->bmp2.cbFix = INFO_HEADER_SIZE;
    description->bmp2.cx = static_cast<ULONG>(camera->width);
    description->bmp2.cy = static_cast<ULONG>(camera->height);
    description->bmp2.cPlanes = ONE_PLANE;
    description->bmp2.cBitCount = BITS_PER_PIXEL;
    description->bmp2.ulCompression = UNCOMPRESSED;
    description->bmp2.cbImage = 0;
}

}  // namespace

int create_image_buffer(viewer_data* viewer)
{
    // Cleared first, so that each failure path leaves a count of 0.
    viewer->image_buffer_count = 0;
    PVOID storage = nullptr;
    if (DosAllocMem(&storage, BITMAP_DESCRIPTION_SIZE, PAG_COMMIT | PAG_READ | PAG_WRITE) != NO_ERROR)
        return 1;
    auto* description = static_cast<BITMAPFILEHEADER2*>(storage);
    describe_frame(description);

    // 1 << 8 bits per pixel gives 256 colours.
    viewer->colour_count = 1u << description->bmp2.cBitCount;
    viewer->image_width = description->bmp2.cx;
    viewer->image_height = description->bmp2.cy;
    viewer->colour_format = FOURCC_LUT8;
    const ULONG result = DiveAllocImageBuffer(viewer->dive_instance, &image_buffer_number,
                                              viewer->colour_format, viewer->image_width,
                                              viewer->image_height, DIVE_LINE_LENGTH, frame_buffer);
    // The count becomes 1 only here; image_buffer_number is usable only then.
    if (result == DIVE_SUCCESS)
        viewer->image_buffer_count = 1;
    // Freed on success and failure alike: the viewer holds copies of the values, and DIVE was
    // given frame_buffer, not this block.
    DosFreeMem(storage);
    return result == DIVE_SUCCESS ? 0 : 1;
}
