// Transfer modes, the settings sequence and frame transfer, against the fake
// port's minimal camera.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "camera/link.h"
#include "camera/scan.h"
#include "core/frame_buffer.h"
#include "tests/camera/camera_fixture.h"

namespace camera_test {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Runs the scan functions against a fake port whose camera answers, with a pixel buffer owned by
// the fixture.
class ScanTest : public CameraTest {
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        port.camera = true;
    }
    void TearDown() override
    {
        // The global points into the pixels vector, which dies with the fixture, so it must not
        // outlast the test.
        frame_buffer = nullptr;
        CameraTest::TearDown();
    }

    // Sets the depth first, because qc_set_resolution() derives the transfer mode from depth and
    // size together. The buffer pointer is taken after the assign, which may move the storage. The
    // default fill 0xAA lies above the highest grey of either depth (15 and 63), so a pixel the
    // scan never wrote stays recognisable.
    void use_format(int width, int height, int bpp, std::uint8_t fill = 0xAA)
    {
        camera->bpp = bpp;
        ASSERT_EQ(qc_set_resolution(width, height), 0);
        pixels.assign(static_cast<std::size_t>(width * height), fill);
        frame_buffer = pixels.data();
    }

    std::vector<std::uint8_t> pixels;
};

// The reset that ends every scan and begins every settings send.
const std::vector<Access> LINK_RESET = {
    wr_control(0x20), wr_data(0x75), rd_data(0x75), wr_control(0x0B), wr_control(0x0E)};

bool ends_with_reset(const std::vector<Access>& trace)
{
    // The length is tested first, since stepping back five entries from the end of a shorter trace
    // would leave the vector.
    return trace.size() >= LINK_RESET.size() &&
           std::equal(LINK_RESET.begin(), LINK_RESET.end(), trace.end() - LINK_RESET.size());
}

// ---- Transfer mode -----------------------------------------------------------

TEST_F(ScanTest, TransferModeComesFromResolutionAndDepth)
{
    // A mode that no valid format yields. It shows that a refused resolution leaves the mode
    // alone, while a refused depth has already stored the base mode.
    constexpr int UNSET = -7;
    struct Case { int width, height, bpp; int result, mode; const char* message; };
    // The base mode is 0 for 320x240, 4 for 160x120 and 8 for 80x60, and 6 bpp adds 2, so 80x60x6
    // gives 8 + 2 = 10.
    const Case cases[] = {
        {80, 60, 4, 0, 8, ""},
        {80, 60, 6, 0, 10, ""},
        {160, 120, 4, 0, 4, ""},
        {160, 120, 6, 0, 6, ""},
        {320, 240, 4, 0, 0, ""},
        {320, 240, 6, 0, 2, ""},
        {640, 480, 4, 1, UNSET, "Error: unsupported resolution (640 x 480)!\n"},
        {160, 240, 6, 1, UNSET, "Error: unsupported resolution (160 x 240)!\n"},
        {160, 120, 8, 1, 4, "Error: Unsupported bit depth\n"},  // the base mode stays
        {320, 240, 0, 1, 0, "Error: Unsupported bit depth\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bpp);
        camera->transfer_mode = UNSET;
        camera->bpp = c.bpp;
        CaptureStderr();
        EXPECT_EQ(qc_set_resolution(c.width, c.height), c.result);
        EXPECT_EQ(GetCapturedStderr(), c.message);
        EXPECT_EQ(camera->width, c.width);
        EXPECT_EQ(camera->height, c.height);
        EXPECT_EQ(camera->transfer_mode, c.mode);
        // Derived anew each time, never accumulated.
        CaptureStderr();
        // The mode is already set here: adding to it would turn the 10 of 80x60x6 into 12.
        EXPECT_EQ(qc_pick_mode(), c.result);
        EXPECT_EQ(GetCapturedStderr(), c.message);
        EXPECT_EQ(camera->transfer_mode, c.mode);
    }
    EXPECT_TRUE(port.trace.empty());
}

// ---- Settings ----------------------------------------------------------------

TEST_F(ScanTest, SettingsGoOutAsFourteenPairsAfterAReset)
{
    camera->brightness = 300;  // low 8 bits: 44
    camera->contrast = 256;    // 0
    camera->whitebal = 129;
    qc_apply_settings();

    // Code and value alternate. Brightness goes out as 44 in four of the six pairs with code 11,
    // contrast follows 25 and white balance 31. The 120 and 80 are the lines and line length of
    // 160x120x4, and that group is sent twice.
    EXPECT_EQ(port.from_host, (std::vector<std::uint8_t>{
                                  11, 44, 11, 1, 11, 1, 11, 44, 11, 44, 11, 44,
                                  17, 120, 19, 80, 17, 120, 19, 80,
                                  13, 1, 15, 7, 25, 0, 31, 129}));
    ASSERT_GE(port.trace.size(), LINK_RESET.size());
    EXPECT_TRUE(std::equal(LINK_RESET.begin(), LINK_RESET.end(), port.trace.begin()));
    // One reset and 28 bytes, each wait answered at its first read.
    EXPECT_EQ(port.trace.size(), 229u);
    EXPECT_EQ(port.trace.back(), rd_status(0x00));
}

TEST_F(ScanTest, LineLengthCountsBytesOrByteTriples)
{
    // At 4 bpp a byte holds two pixels, so the length is width / 2: 320 gives 160. At 6 bpp three
    // bytes hold four pixels and the length counts triples, width / 4: 320 gives 80.
    struct Case { int width, height, bpp; std::uint8_t lines, line_length; };
    const Case cases[] = {
        {320, 240, 4, 240, 160}, {320, 240, 6, 240, 80},
        {160, 120, 4, 120, 80},  {160, 120, 6, 120, 40},
        {80, 60, 4, 60, 40},     {80, 60, 6, 60, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bpp);
        port.from_host.clear();
        use_format(c.width, c.height, c.bpp);
        qc_apply_settings();
        ASSERT_EQ(port.from_host.size(), 28u);
        // The lines and line-length group starts at pair 6 and again at pair 8, that is at bytes
        // 12 and 16; both copies must agree.
        for (std::size_t pair : {6u, 8u}) {
            EXPECT_EQ(port.from_host[2 * pair], 17);
            EXPECT_EQ(port.from_host[2 * pair + 1], c.lines);
            EXPECT_EQ(port.from_host[2 * pair + 2], 19);
            EXPECT_EQ(port.from_host[2 * pair + 3], c.line_length);
        }
    }
}

// ---- Frame transfer ----------------------------------------------------------

TEST_F(ScanTest, FrameIsCommandSevenThenTheBytesThenAReset)
{
    // Bytes are pixels / 2 at 4 bpp and pixels * 3 / 4 at 6 bpp: 4800 pixels make 2400 or 3600.
    struct Case { int width, height, bpp; std::uint8_t mode; std::uint64_t bytes; };
    const Case cases[] = {
        {80, 60, 4, 8, 2400},     {80, 60, 6, 10, 3600},
        {160, 120, 4, 4, 9600},   {160, 120, 6, 6, 14400},
        {320, 240, 4, 0, 38400},  {320, 240, 6, 2, 57600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bpp);
        use_format(c.width, c.height, c.bpp);
        port.trace.clear();
        port.from_host.clear();
        port.bytes_to_host = 0;

        EXPECT_EQ(qc_scan(), pixels.data());
        EXPECT_EQ(port.from_host, (std::vector<std::uint8_t>{7, c.mode}));
        EXPECT_EQ(port.bytes_to_host, c.bytes);
        // Each received byte costs 6 accesses, one control write and two status reads per phase.
        // The 21 are the two command bytes at 8 each plus the 5 of the closing reset.
        EXPECT_EQ(port.trace.size(), 6 * c.bytes + 21);
        EXPECT_TRUE(ends_with_reset(port.trace));
        EXPECT_FALSE(qc_link_failed);
        EXPECT_TRUE(qc_frame_complete);
    }
}

TEST_F(ScanTest, PixelsAreDecodedFromTheInvertedCode)
{
    // The high bits come first. At 4 bpp code 0 is grey 0 and another code n is 16 - n: 0x18 gives
    // 15 and 8. At 6 bpp the grey is 63 - n, with codes running across byte borders: 0x01 0x23
    // 0x45 splits into 0, 18, 13, 5 and gives 63, 45, 50, 58.
    struct Case { int bpp; std::vector<std::uint8_t> bytes, greys; };
    const Case cases[] = {
        {4, {0x00}, {0, 0}},
        {4, {0x01}, {0, 15}},
        {4, {0x10}, {15, 0}},
        {4, {0x18}, {15, 8}},
        {4, {0xFF}, {1, 1}},
        {4, {0x23, 0x45, 0x67, 0x9A, 0xBC, 0xDE},
            {14, 13, 12, 11, 10, 9, 7, 6, 5, 4, 3, 2}},
        {6, {0x00, 0x00, 0x00}, {63, 63, 63, 63}},
        {6, {0xFF, 0xFF, 0xFF}, {0, 0, 0, 0}},
        {6, {0xFC, 0x0F, 0xC0}, {0, 63, 0, 63}},
        {6, {0x01, 0x23, 0x45}, {63, 45, 50, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bpp, first byte " << int(c.bytes[0]));
        use_format(80, 60, c.bpp);
        port.to_host.assign(c.bytes.begin(), c.bytes.end());
        qc_scan();
        // The first pixels of the scan fill the last buffer row from its start.
        const std::vector<std::uint8_t> first(pixels.end() - 80, pixels.end() - 80 + c.greys.size());
        EXPECT_EQ(first, c.greys);
    }
}

TEST_F(ScanTest, ScanRowsAreStoredBottomUpInScanOrder)
{
    const int width = 160, height = 120;
    use_format(width, height, 4, 0xAA);
    // Zero bytes decode to grey 0, so the pixels planted below are the only nonzero ones.
    std::vector<std::uint8_t> bytes(width * height / 2, 0x00);
    bytes.front() = 0x1F;                    // pixels 15, 1: scan row 0, columns 0 and 1
    // Scan row 119 starts at byte 119 * 80 = 9520.
    bytes[(height - 1) * width / 2] = 0x2E;  // 14, 2: scan row 119, columns 0 and 1
    bytes[width / 2 + 3] = 0x3D;             // 13, 3: scan row 1, columns 6 and 7
    bytes.back() = 0xC4;                     // 4, 12: scan row 119, the last two columns
    port.to_host.assign(bytes.begin(), bytes.end());
    qc_scan();

    auto at = [&](int row, int column) { return int(pixels[row * width + column]); };
    EXPECT_EQ(at(height - 1, 0), 15);  // the first pixel received
    EXPECT_EQ(at(height - 1, 1), 1);
    EXPECT_EQ(at(height - 2, 6), 13);
    EXPECT_EQ(at(height - 2, 7), 3);
    EXPECT_EQ(at(0, 0), 14);           // offset 0: scan row 119, column 0
    EXPECT_EQ(at(0, 1), 2);
    EXPECT_EQ(at(0, width - 2), 4);
    EXPECT_EQ(at(0, width - 1), 12);   // the last pixel received
    // Four planted bytes make eight nonzero pixels. All others being 0 also proves that none kept
    // the 0xAA fill.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), width * height - 8);
}

TEST_F(ScanTest, UnknownDepthEndsTheProcessAfterTheCommand)
{
    camera->bpp = 8;
    // The exit check runs the scan in a child process, whose trace this process cannot see. The
    // bytes sent are therefore checked through the child's error output.
    port.report_host_bytes = true;
    // The depth was set without picking a mode anew, so the command still carries mode 4.
    EXPECT_EXIT(qc_scan(), testing::ExitedWithCode(1),
                testing::HasSubstr("host byte 7\nhost byte 4\n"
                                   "Unknown bit depth in qc_scan.  Exiting.\n"));
}

TEST_F(ScanTest, CameraThatStopsMidFrameEndsTheFrameAndLeavesTheRest)
{
    const int width = 160, height = 120;
    use_format(width, height, 4, 0xAA);
    port.to_host.assign(width * height / 2, 0x00);
    // A byte takes two phases in either direction: 4 for the two command bytes and 200 for the
    // data.
    port.answer_phases = 4 + 2 * 100;  // the command, then 100 whole bytes

    qc_scan();
    EXPECT_TRUE(qc_link_failed);
    EXPECT_FALSE(qc_frame_complete);
    // The first query starts the wait and the time-out is found 1000 ms later. A second wait in
    // the same frame would raise the count.
    EXPECT_EQ(clock_queries, QC_ACK_TIMEOUT_MS + 1) << "one time-out for the whole frame";
    EXPECT_FALSE(ends_with_reset(port.trace)) << "no reset: the link is quiet until revived";
    EXPECT_EQ(port.trace.back(), rd_status(0x00)) << "the last access is the failed wait's";

    // 200 pixels: scan row 0 and the first 40 columns of scan row 1.
    auto grey = [&](int row, int column) { return pixels[row * width + column]; };
    // 100 bytes are 200 pixels: 160 fill the last buffer row and 40 begin the one above it.
    for (int column = 0; column < width; ++column)
        ASSERT_EQ(grey(height - 1, column), 0) << column;
    for (int column = 0; column < width; ++column)
        ASSERT_EQ(grey(height - 2, column), column < 40 ? 0 : 0xAA) << column;
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xAA), width * height - 200);
}

// The steps build on each other: a whole frame sets the flag, a cut one must clear it, a scan on
// the failed link must not set it, and a whole one sets it again.
TEST_F(ScanTest, OnlyAWholeFrameCountsAsComplete)
{
    use_format(80, 60, 6);
    qc_scan();
    EXPECT_TRUE(qc_frame_complete);

    // Silent from the start of the next frame: no pixel arrives, and the
    // frame still counts as cut short.
    port.answer_phases = 0;
    qc_scan();
    EXPECT_FALSE(qc_frame_complete);

    // While the link is failed a scan sends nothing and stays incomplete;
    // after the revival the next whole frame is complete again.
    port.trace.clear();
    qc_scan();
    EXPECT_FALSE(qc_frame_complete);
    EXPECT_TRUE(port.trace.empty());
    // The camera must answer again before the settings go out, or their first wait would fail the
    // link once more.
    port.answer_phases.reset();
    qc_link_revive();
    qc_apply_settings();
    qc_scan();
    EXPECT_TRUE(qc_frame_complete);
}

}  // namespace
}  // namespace camera_test
