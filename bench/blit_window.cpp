/*
 * Builds and takes down what a blit needs, ending the process if DIVE, the image buffer or the
 * window cannot be had. open_blit_window makes the anchor block and queue first, then DIVE with
 * its buffer and palette, then the window, and last the blitter, which needs both the client
 * window and the DIVE instance. All of them are kept in the caller's BlitWindow until
 * close_blit_window.
 */
#include "bench/blit_window.h"

#include <cstdio>
#include <cstdlib>

#include "capture/source_palette.h"
#include "core/camera_record.h"
#include "platform/pm/pm_test_hooks.h"
#include "ui/blitter_setup.h"
#include "ui/image_buffer.h"

namespace bench {
namespace {

constexpr const char* WINDOW_CLASS = "Blit Benchmark";
constexpr ULONG WINDOW_WORDS = 4;
constexpr ULONG FRAME_FLAGS = FCF_TITLEBAR | FCF_SIZEBORDER;
// DiveOpen's flag asks for a non-screen instance; FALSE gives one that can blit to the screen.
constexpr BOOL SCREEN_INSTANCE = FALSE;

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "bench: %s\n", why);
    std::exit(1);
}

// The size set is the frame's outer one, so the borders are added twice and the title bar once.
// With borders of 4 and a title bar of 20, a 320 x 240 picture takes a frame of 328 x 268.
void open_frame_window(HAB hab, viewer_data* viewer, const char* title)
{
    WinRegisterClass(hab, WINDOW_CLASS, WinDefWindowProc, 0, WINDOW_WORDS);
    ULONG flags = FRAME_FLAGS;
    viewer->frame_window = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WINDOW_CLASS, title,
                                              WS_VISIBLE, NULLHANDLE, 0, &viewer->client_window);
    if (viewer->frame_window == NULLHANDLE)
        fail("no window");
    const LONG border_x = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG border_y = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    const LONG title_bar = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    WinSetWindowPos(viewer->frame_window, NULLHANDLE, 0, 0, LONG(viewer->image_width) + 2 * border_x,
                    LONG(viewer->image_height) + 2 * border_y + title_bar, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    pm_test::process_host_events();
}

void open_dive(viewer_data* viewer)
{
    if (DiveOpen(&viewer->dive_instance, SCREEN_INSTANCE, nullptr) != DIVE_SUCCESS)
        fail("DiveOpen failed");
    if (create_image_buffer(viewer) != 0)
        fail("no image buffer");
    // The table must be filled before DIVE is handed it.
    fill_source_palette(camera->bpp);
    DiveSetSourcePalette(viewer->dive_instance, 0, viewer->colour_count, reinterpret_cast<PBYTE>(source_palette));
}

}  // namespace

void open_blit_window(BlitWindow* window, const char* title)
{
    window->hab = WinInitialize(0);
    window->queue = WinCreateMsgQueue(window->hab, 0);
    open_dive(&window->viewer);
    open_frame_window(window->hab, &window->viewer, title);
    set_up_blitter(window->viewer.client_window, &window->viewer);
}

void run_message_loop(const BlitWindow& window)
{
    QMSG msg{};
    // With no window and no message range given, messages of every kind are taken.
    while (WinGetMsg(window.hab, &msg, NULLHANDLE, 0, 0))
        WinDispatchMsg(window.hab, &msg);
}

void close_blit_window(BlitWindow* window)
{
    viewer_data& viewer = window->viewer;
    // Detaches the blitter before its buffer and instance go; no other thread may still be
    // blitting.
    DiveSetupBlitter(viewer.dive_instance, nullptr);
    DiveFreeImageBuffer(viewer.dive_instance, image_buffer_number);
    DiveClose(viewer.dive_instance);
    WinDestroyWindow(viewer.frame_window);
    WinDestroyMsgQueue(window->queue);
    WinTerminate(window->hab);
}

}  // namespace bench
