/*
 * Gives tests a real window, message queue and DIVE instance to run capture passes against. The
 * anchor block and queue are created at the first request, shared by all viewers, and torn down by
 * a GoogleTest environment after the last test. A viewer takes its size from camera and its pixels
 * from frame_buffer, so both must be set up before it is constructed. The DIVE buffer number lives
 * outside the class, so a second viewer alive at the same time would overwrite the first one's.
 */
#include "tests/capture/support/capture_viewer.h"

#include <gtest/gtest.h>

#include "capture/title_report.h"
#include "core/camera_record.h"
#include "core/command_ids.h"
#include "core/frame_buffer.h"

namespace capture_test {

namespace {

constexpr const char* TEST_CLASS = "capture test window";
constexpr ULONG TEST_FRAME_FLAGS = FCF_TITLEBAR;

HAB anchor = NULLHANDLE;
HMQ queue = NULLHANDLE;

// Leaves the desktop after the last test, while Qt is still whole.
class DesktopSession : public ::testing::Environment {
public:
    // A run in which no test asked for a window has no anchor block and nothing to undo. Otherwise
    // the queue goes first, since it was created under that anchor block.
    void TearDown() override
    {
        if (anchor == NULLHANDLE)
            return;
        WinDestroyMsgQueue(queue);
        WinTerminate(anchor);
        anchor = NULLHANDLE;
    }
};

// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const desktop_session =
    ::testing::AddGlobalTestEnvironment(new DesktopSession);

}  // namespace

// The queue belongs to the thread that makes the first call, so viewers must be built and drained
// on that same thread.
HAB test_anchor_block()
{
    if (anchor == NULLHANDLE) {
        anchor = WinInitialize(0);
        queue = WinCreateMsgQueue(anchor, 0);
        WinRegisterClass(anchor, TEST_CLASS, WinDefWindowProc, 0, 4);
    }
    return anchor;
}

CaptureViewer::CaptureViewer()
{
    test_anchor_block();
    ULONG flags = TEST_FRAME_FLAGS;
    data_.frame_window = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, TEST_CLASS, "capture test", 0,
                                            NULLHANDLE, 0, &client_);
    data_.client_window = client_;
    EXPECT_NE(data_.frame_window, NULLHANDLE);
    EXPECT_EQ(DiveOpen(&data_.dive_instance, FALSE, nullptr), DIVE_SUCCESS);
    data_.colour_count = 256;
    data_.image_width = static_cast<ULONG>(camera->width);
    data_.image_height = static_cast<ULONG>(camera->height);
    data_.colour_format = FOURCC_LUT8;
    EXPECT_EQ(DiveAllocImageBuffer(data_.dive_instance, &image_buffer_number, FOURCC_LUT8,
                                   data_.image_width, data_.image_height, 0, frame_buffer),
              DIVE_SUCCESS);
    data_.image_buffer_count = 1;
}

CaptureViewer::~CaptureViewer()
{
    // Empties the shared queue first, so titles left over from this viewer are released and do not
    // turn up in the next one's take_titles(). The image buffer is then freed while its DIVE
    // instance is still open.
    take_titles();
    DiveFreeImageBuffer(data_.dive_instance, image_buffer_number);
    DiveClose(data_.dive_instance);
    WinDestroyWindow(data_.frame_window);
}

std::vector<std::string> CaptureViewer::take_titles()
{
    std::vector<std::string> titles;
    QMSG msg{};
    // The null window handle and the 0, 0 range accept messages of any kind for any window of this
    // thread, and PM_REMOVE takes each one off the queue, so the loop ends when the queue is
    // empty.
    while (WinPeekMsg(test_anchor_block(), &msg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        const USHORT command = SHORT1FROMMP(msg.mp1);
        if (msg.msg == WM_COMMAND && carries_title(command)) {
            // The string is built before release_title() gives up the posted text.
            titles.emplace_back(title_text(msg.mp2));
            release_title(msg.mp2);
        }
    }
    return titles;
}

void CaptureViewer::set_up_blitter()
{
    RECTL whole{0, 0, static_cast<LONG>(data_.image_width), static_cast<LONG>(data_.image_height)};
    SETUP_BLITTER setup{};
    setup.ulStructLen = 68;
    setup.fInvert = 1;
    setup.fccSrcColorFormat = FOURCC_LUT8;
    setup.ulSrcWidth = data_.image_width;
    setup.ulSrcHeight = data_.image_height;
    setup.ulDitherType = 1;
    setup.ulDstWidth = data_.image_width;
    setup.ulDstHeight = data_.image_height;
    setup.ulNumDstRects = 1;
    setup.pVisDstRects = &whole;
    EXPECT_EQ(DiveSetupBlitter(data_.dive_instance, &setup), DIVE_SUCCESS);
}

}  // namespace capture_test
