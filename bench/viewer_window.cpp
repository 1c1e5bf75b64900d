#include "bench/viewer_window.h"

#include <cstdio>
#include <cstdlib>

#include "capture/source_palette.h"
#include "core/camera_record.h"
#include "tests/hooks/pm_test_hooks.h"
#include "ui/blitter_setup.h"
#include "ui/image_buffer.h"

namespace bench {
namespace {

constexpr const char* WINDOW_CLASS = "Picture Benchmark";
constexpr ULONG WINDOW_WORDS = 4;
constexpr ULONG FRAME_FLAGS = FCF_TITLEBAR | FCF_SIZEBORDER;
constexpr BOOL SCREEN_INSTANCE = FALSE;

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "bench: %s\n", why);
    std::exit(1);
}

void open_dive(viewer_data* viewer)
{
    if (DiveOpen(&viewer->dive_instance, SCREEN_INSTANCE, nullptr) != DIVE_SUCCESS)
        fail("DiveOpen failed");
    if (create_image_buffer(viewer) != 0)
        fail("no image buffer");
    fill_source_palette(camera->bpp);
    DiveSetSourcePalette(viewer->dive_instance, 0, viewer->colour_count, reinterpret_cast<PBYTE>(source_palette));
}

void open_window(HAB hab, viewer_data* viewer, const std::string& title, int client_width, int client_height)
{
    WinRegisterClass(hab, WINDOW_CLASS, WinDefWindowProc, 0, WINDOW_WORDS);
    ULONG flags = FRAME_FLAGS;
    viewer->frame_window = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WINDOW_CLASS, title.c_str(),
                                              WS_VISIBLE, NULLHANDLE, 0, &viewer->client_window);
    if (viewer->frame_window == NULLHANDLE)
        fail("no window");
    const LONG border_x = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG border_y = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    const LONG title_bar = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    WinSetWindowPos(viewer->frame_window, NULLHANDLE, 0, 0, client_width + 2 * border_x,
                    client_height + 2 * border_y + title_bar, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    // The blitter finds its window among those that follow their visible region.
    WinSetVisibleRegionNotify(viewer->client_window, TRUE);
    pm_test::process_host_events();
}

}  // namespace

void open_viewer(HAB hab, viewer_data* viewer, const std::string& title, int client_width, int client_height)
{
    open_dive(viewer);
    open_window(hab, viewer, title, client_width, client_height);
    set_up_blitter(viewer->client_window, viewer);
}

void close_viewer(const viewer_data* viewer)
{
    DiveSetupBlitter(viewer->dive_instance, nullptr);
    WinSetVisibleRegionNotify(viewer->client_window, FALSE);
    DiveFreeImageBuffer(viewer->dive_instance, image_buffer_number);
    DiveClose(viewer->dive_instance);
    WinDestroyWindow(viewer->frame_window);
}

}  // namespace bench
