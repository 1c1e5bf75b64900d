/*
 * Sets up the surroundings the window tests run in and takes them down again. One fixture fills
 * the global camera and frame buffer; the other opens a frame, DIVE and an image buffer, and
 * shares its data with the window procedure through a window word. Tests then send messages
 * straight to the client, and either collect what was posted or dispatch it.
 */
#include "tests/ui/support/main_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "capture/title_report.h"
#include "core/camera_record.h"
#include "core/frame_buffer.h"
#include "tests/capture/support/capture_viewer.h"
#include "tests/capture/support/sim_camera.h"
#include "ui/command_ids.h"
#include "ui/image_buffer.h"
#include "ui/main_window_proc.h"

namespace ui_test {

namespace {

constexpr const char* CLIENT_CLASS = "QuickCam Window";
constexpr ULONG FRAME_FLAGS = 0x4C3F;

}  // namespace

PlainCamera::PlainCamera()
{
    capture_test::make_camera_record({});
    // 160 by 120 gives 19200 zeroed bytes, released with free in the destructor.
    frame_buffer = static_cast<unsigned char*>(std::calloc(160 * 120, 1));
    capture_test::reset_control_state();
}

PlainCamera::~PlainCamera()
{
    std::free(frame_buffer);
    frame_buffer = nullptr;
    delete camera;
    camera = nullptr;
}

MainWindow::MainWindow(bool store_viewer)
{
    const HAB hab = capture_test::test_anchor_block();
    // The 4 extra bytes per window hold the pointer stored at QWL_VIEWER.
    WinRegisterClass(hab, CLIENT_CLASS, main_window_proc, 0, 4);
    ULONG flags = FRAME_FLAGS;
    data_.frame_window = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, CLIENT_CLASS, "QuickCam Monitor",
                                            WS_VISIBLE | WS_SYNCPAINT, NULLHANDLE, RESOURCE_ID_MAIN,
                                            &data_.client_window);
    EXPECT_NE(data_.frame_window, NULLHANDLE);
    EXPECT_EQ(DiveOpen(&data_.dive_instance, FALSE, nullptr), DIVE_SUCCESS);
    EXPECT_EQ(create_image_buffer(&data_), 0);
    // The frame's outer size is the image plus its decorations: a 160-pixel image with 4-pixel
    // borders would need 168. The image size is read only after create_image_buffer has run.
    data_.snap_width = static_cast<LONG>(data_.image_width) + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    data_.snap_height = static_cast<LONG>(data_.image_height) + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER) +
                        WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    WinSetWindowPos(data_.frame_window, NULLHANDLE, 10, 10, data_.snap_width, data_.snap_height,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    // Messages sent during creation and sizing arrive before this pointer is set. Once stored, it
    // ties the window to this object's address.
    if (store_viewer)
        WinSetWindowULong(data_.client_window, QWL_VIEWER, reinterpret_cast<std::uintptr_t>(&data_));
    // Discards what setup posted, so a test sees only its own messages.
    take_posted();
}

MainWindow::~MainWindow()
{
    // Leftover messages are drained first, which releases titles they still carry; the image
    // buffer goes before the DIVE instance it belongs to.
    take_posted();
    DiveFreeImageBuffer(data_.dive_instance, image_buffer_number);
    DiveClose(data_.dive_instance);
    WinDestroyWindow(data_.frame_window);
}

MRESULT MainWindow::send(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinSendMsg(data_.client_window, msg, mp1, mp2);
}

MRESULT MainWindow::command(USHORT id)
{
    return send(WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, 0));
}

// Packs a virtual key as WM_CHAR does: flags and a repeat count of 1 in mp1, the key in the high
// word of mp2.
MRESULT MainWindow::key(USHORT virtual_key, USHORT flags)
{
    return send(WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY | flags, 1), MPFROM2SHORT(0, virtual_key));
}

// Removes messages without dispatching them, so no window procedure acts on them. Messages other
// than commands are listed with id 0.
std::vector<Posted> MainWindow::take_posted()
{
    std::vector<Posted> posted;
    QMSG msg{};
    while (WinPeekMsg(capture_test::test_anchor_block(), &msg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        const bool is_command = msg.msg == WM_COMMAND;
        posted.push_back({msg.msg, is_command ? SHORT1FROMMP(msg.mp1) : USHORT{0}});
        // The handler never sees this message, so the title in mp2 has to be released here.
        if (is_command && carries_title(SHORT1FROMMP(msg.mp1)))
            release_title(msg.mp2);
    }
    return posted;
}

// Runs until the queue is empty, so messages posted by a handler along the way are dispatched too.
void MainWindow::dispatch_posted()
{
    const HAB hab = capture_test::test_anchor_block();
    QMSG msg{};
    while (WinPeekMsg(hab, &msg, NULLHANDLE, 0, 0, PM_REMOVE))
        WinDispatchMsg(hab, &msg);
}

}  // namespace ui_test
