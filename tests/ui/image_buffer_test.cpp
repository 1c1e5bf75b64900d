// The image buffer over frame_buffer: the description it takes from the
// camera record at every supported size, that it wraps the frame buffer
// without copying, and a DIVE that refuses it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "capture/source_palette.h"
#include "core/camera_record.h"
#include "core/frame_buffer.h"
#include "tests/capture/support/capture_viewer.h"
#include "tests/capture/support/sim_camera.h"
#include "tests/hooks/dive_test_hooks.h"
#include "ui/image_buffer.h"

namespace ui_test {
namespace {

class ImageBufferTest : public ::testing::Test {
protected:
    void use_size(int width, int height)
    {
        capture_test::make_camera_record({width, height, 4});
        std::free(frame_buffer);
        frame_buffer = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(width) * height, 1));
    }

    void TearDown() override
    {
        std::free(frame_buffer);
        frame_buffer = nullptr;
        delete camera;
        camera = nullptr;
    }
};

// Blits the image buffer once, unstretched and top row first, and returns what was shown.
dive_test::Picture blit(const viewer_data& viewer)
{
    RECTL whole{0, 0, static_cast<LONG>(viewer.image_width), static_cast<LONG>(viewer.image_height)};
    SETUP_BLITTER setup{};
    setup.ulStructLen = 68;
    setup.fccSrcColorFormat = viewer.colour_format;
    setup.ulSrcWidth = viewer.image_width;
    setup.ulSrcHeight = viewer.image_height;
    setup.ulDstWidth = viewer.image_width;
    setup.ulDstHeight = viewer.image_height;
    setup.ulNumDstRects = 1;
    setup.pVisDstRects = &whole;
    DiveSetupBlitter(viewer.dive_instance, &setup);
    DiveBlitImage(viewer.dive_instance, image_buffer_number, DIVE_BUFFER_SCREEN);
    return dive_test::last_presented();
}

TEST_F(ImageBufferTest, WrapsTheFrameBufferAtEverySupportedSize)
{
    capture_test::test_anchor_block();
    const struct { int width, height; } sizes[] = {{80, 60}, {160, 120}, {320, 240}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        use_size(size.width, size.height);
        viewer_data viewer{};
        ASSERT_EQ(DiveOpen(&viewer.dive_instance, FALSE, nullptr), DIVE_SUCCESS);

        EXPECT_EQ(create_image_buffer(&viewer), 0);
        EXPECT_EQ(viewer.colour_count, 256u);
        EXPECT_EQ(viewer.image_width, static_cast<ULONG>(size.width));
        EXPECT_EQ(viewer.image_height, static_cast<ULONG>(size.height));
        EXPECT_EQ(viewer.colour_format, FOURCC_LUT8);
        EXPECT_EQ(viewer.image_buffer_count, 1u);

        // A pixel stored after the set-up shows at the next blit: no copy.
        fill_source_palette(4);
        DiveSetSourcePalette(viewer.dive_instance, 0, 256, reinterpret_cast<PBYTE>(source_palette));
        const std::size_t last = static_cast<std::size_t>(size.width) * size.height - 1;
        frame_buffer[last] = 15;
        const auto picture = blit(viewer);
        ASSERT_EQ(picture.pixels.size(), last + 1);
        EXPECT_EQ(picture.pixels[last], 0xFFF0F0F0u) << "the last byte is the last pixel, grey 240";
        EXPECT_EQ(picture.pixels[0], 0xFF000000u);

        DiveFreeImageBuffer(viewer.dive_instance, image_buffer_number);
        DiveClose(viewer.dive_instance);
    }
}

TEST_F(ImageBufferTest, RefusedImageBufferLeavesTheDescriptionAndNoBuffer)
{
    use_size(160, 120);
    viewer_data viewer{};  // no DIVE instance: DIVE refuses the buffer
    viewer.image_buffer_count = 7;
    EXPECT_EQ(create_image_buffer(&viewer), 1);
    EXPECT_EQ(viewer.image_buffer_count, 0u);
    EXPECT_EQ(viewer.colour_count, 256u);
    EXPECT_EQ(viewer.image_width, 160u);
    EXPECT_EQ(viewer.image_height, 120u);
    EXPECT_EQ(viewer.colour_format, FOURCC_LUT8);
}

}  // namespace
}  // namespace ui_test
