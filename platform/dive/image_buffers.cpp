// Image buffers: the caller's memory, described as a picture of palette
// indices, never copied; every blit reads it afresh.
#include "platform/dive/dive_instance.h"

using namespace dive_host;

ULONG DiveAllocImageBuffer(HDIVE hDiveInst, PULONG pulBufferNumber, FOURCC fccColorSpace, ULONG ulWidth,
                           ULONG ulHeight, ULONG ulLineSizeBytes, PBYTE pbImageBuffer)
{
    DiveInstance* dive = dive_instances().find(hDiveInst);
    if (dive == nullptr)
        return DIVE_ERR_INVALID_INSTANCE;
    // A zero width or height is turned away here, under the same error as a wrong format or a
    // missing result pointer.
    if (pulBufferNumber == nullptr || fccColorSpace != FOURCC_LUT8 || ulWidth == 0 || ulHeight == 0)
        return DIVE_ERR_SOURCE_FORMAT;
    // LUT8 takes one byte per pixel: line size 0 means width bytes.
    const ULONG line = ulLineSizeBytes == 0 ? ulWidth : ulLineSizeBytes;
    // A line shorter than its pixels would make a row's reads run into the next row, and past the
    // end on the last.
    if (line < ulWidth)
        return DIVE_ERR_INSUFFICIENT_LENGTH;

    ImageBuffer buffer{true, pbImageBuffer, ulWidth, ulHeight, line, {}};
    if (pbImageBuffer == nullptr) {
        // The size is computed in size_t, and the memory is filled before the lock is taken, so a
        // blit does not wait for it.
        buffer.own_pixels.assign(static_cast<std::size_t>(line) * ulHeight, 0);
        buffer.pixels = buffer.own_pixels.data();
    }
    std::lock_guard lock(dive->mutex);
    std::size_t slot = 0;
    // The lowest free slot is taken: with buffers 1 to 3 and 2 freed, the next one is number 2
    // again.
    while (slot < dive->buffers.size() && dive->buffers[slot].in_use)
        ++slot;
    if (slot == dive->buffers.size())
        dive->buffers.emplace_back();
    // Moving the vector hands over its storage, so pixels still points at the same bytes.
    dive->buffers[slot] = std::move(buffer);
    *pulBufferNumber = static_cast<ULONG>(slot + 1);
    return DIVE_SUCCESS;
}

ULONG DiveFreeImageBuffer(HDIVE hDiveInst, ULONG ulBufferNumber)
{
    DiveInstance* dive = dive_instances().find(hDiveInst);
    if (dive == nullptr)
        return DIVE_ERR_INVALID_INSTANCE;
    std::lock_guard lock(dive->mutex);
    if (ulBufferNumber == 0 || ulBufferNumber > dive->buffers.size() ||
        !dive->buffers[ulBufferNumber - 1].in_use)
        return DIVE_ERR_INVALID_BUFFER_NUMBER;
    // The slot is emptied but not erased, since erasing would renumber the buffers behind it.
    dive->buffers[ulBufferNumber - 1] = ImageBuffer{};
    return DIVE_SUCCESS;
}
