/*
 * Brings up PM, DIVE, the image buffer and the main window, starts the capture thread and then
 * dispatches messages until the loop ends. One viewer_data record, owned by display_main, is
 * shared by the window and the capture thread. Shutdown therefore asks the thread to quit and
 * waits for it before the window, DIVE and the record are released. An early failure releases only
 * what has been set up by then and returns 1.
 */
#include "ui/display_main.h"

#include <cstdio>
#include <new>

#include "capture/capture_loop.h"
#include "capture/title_report.h"
#include "core/control_state.h"
#include "core/viewer_data.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/os2/doscalls.h"
#include "ui/command_ids.h"
#include "ui/image_buffer.h"
#include "ui/main_window_proc.h"

namespace {

// The process's PM anchor block.
HAB anchor_block = NULLHANDLE;

constexpr ULONG PM_OPTIONS = 0;
constexpr LONG DEFAULT_QUEUE_SIZE = 0;

constexpr ULONG DIVE_CAPS_LENGTH = 56;
constexpr ULONG DIVE_FORMAT_BUFFER_SIZE = 120;
constexpr ULONG MIN_SCREEN_DEPTH = 8;  // the grey palette needs 256 colours
constexpr BOOL SCREEN_INSTANCE = FALSE;

constexpr const char* CLIENT_CLASS = "QuickCam Window";
constexpr ULONG CLIENT_CLASS_STYLE = 0;
constexpr ULONG CLIENT_WINDOW_WORDS = 4;
constexpr ULONG CLIENT_STYLE = WS_VISIBLE | WS_SYNCPAINT;
constexpr ULONG FRAME_STYLE = WS_VISIBLE;
constexpr ULONG FRAME_FLAGS = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON |
                              FCF_MAXBUTTON | FCF_SHELLPOSITION | FCF_TASKLIST | FCF_ICON;
static_assert(FRAME_FLAGS == 0x4C3F);
constexpr const char* FRAME_TITLE = "QuickCam Monitor";

constexpr ULONG CAPTURE_THREAD_RUNS_AT_ONCE = 0;
constexpr ULONG CAPTURE_STACK_SIZE = 8192;
constexpr LONG IDLE_PRIORITY_DELTA = 0;
constexpr TID THIS_THREAD = 0;

constexpr const char* FAILURE_TEXT = "usage: The sample program can not run on this system environment.";
constexpr const char* FAILURE_TITLE = "TAVO.EXE - DIVE Sample";
constexpr ULONG FAILURE_WINDOW_ID = 0;

// The screen can show the picture: DIVE answers and the screen has at least
// 256 colours. Then a screen instance of DIVE.
bool open_dive(viewer_data* viewer)
{
    // DiveQueryCaps writes the screen's colour formats here; only its return code and ulDepth
    // decide the outcome.
    BYTE formats[DIVE_FORMAT_BUFFER_SIZE] = {};
    DIVE_CAPS caps{};
    caps.ulStructLen = DIVE_CAPS_LENGTH;
    caps.ulFormatLength = DIVE_FORMAT_BUFFER_SIZE;
    caps.pFormatData = formats;
    if (DiveQueryCaps(&caps, DIVE_BUFFER_SCREEN) != DIVE_SUCCESS)
        return false;
    if (caps.ulDepth < MIN_SCREEN_DEPTH)
        return false;
    // The instance handle counts only after success, so the caller's failure path releases PM
    // without a DiveClose.
    return DiveOpen(&viewer->dive_instance, SCREEN_INSTANCE, nullptr) == DIVE_SUCCESS;
}

// The frame size for a 1:1 picture, centred on the screen.
void size_and_centre(viewer_data* viewer)
{
    const LONG border_x = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG border_y = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    const LONG title = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    const LONG menu = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    // A 320x240 image with borders of 4 and a title bar and menu of 20 each gives a frame of
    // 328x288. On a 1024x768 screen its corner lands at (348, 240). A frame larger than the screen
    // gets a negative corner and overhangs on both sides.
    viewer->snap_width = static_cast<LONG>(viewer->image_width) + 2 * border_x;
    viewer->snap_height = static_cast<LONG>(viewer->image_height) + 2 * border_y + title + menu;

    const LONG screen_x = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screen_y = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    WinSetWindowPos(viewer->frame_window, NULLHANDLE, (screen_x - viewer->snap_width) / 2,
                    (screen_y - viewer->snap_height) / 2, viewer->snap_width, viewer->snap_height,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
}

void create_main_window(viewer_data* viewer)
{
    WinRegisterClass(anchor_block, CLIENT_CLASS, main_window_proc, CLIENT_CLASS_STYLE, CLIENT_WINDOW_WORDS);
    ULONG flags = FRAME_FLAGS;
    viewer->frame_window = WinCreateStdWindow(HWND_DESKTOP, FRAME_STYLE, &flags, CLIENT_CLASS, FRAME_TITLE,
                                              CLIENT_STYLE, NULLHANDLE, RESOURCE_ID_MAIN,
                                              &viewer->client_window);
    // Messages sent while the window is being created reach main_window_proc before this word is
    // set. It has to be set before size_and_centre, whose move and resize send further messages.
    WinSetWindowULong(viewer->client_window, QWL_VIEWER, reinterpret_cast<std::uintptr_t>(viewer));
    size_and_centre(viewer);
    WinSetVisibleRegionNotify(viewer->client_window, TRUE);
    // Posted rather than sent, so it waits in the queue until the message loop runs, after the
    // capture thread has been created.
    WinPostMsg(viewer->frame_window, WM_VRNENABLED, MPVOID, MPVOID);
}

void run_message_loop()
{
    QMSG msg{};
    // WinGetMsg returns FALSE for WM_QUIT, which ends the loop; the null window and the 0, 0 range
    // let every other message through.
    while (WinGetMsg(anchor_block, &msg, NULLHANDLE, 0, 0))
        WinDispatchMsg(anchor_block, &msg);
}

// Titles and news the capture thread posted after the loop had ended are
// never dispatched; their copies are released here.
void release_queued_titles()
{
    QMSG msg{};
    // PM_REMOVE takes each WM_COMMAND off the queue, so the loop ends once none is left.
    while (WinPeekMsg(anchor_block, &msg, NULLHANDLE, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        // mp2 is a title copy only for these commands; for the others it must not be released.
        if (carries_title(SHORT1FROMMP(msg.mp1)))
            release_title(msg.mp2);
    }
}

// Window and DIVE, in reverse order of their set-up.
void release_window_and_dive(const viewer_data* viewer)
{
    WinSetVisibleRegionNotify(viewer->client_window, FALSE);
    // A count of 0 frees nothing. Buffers go before DiveClose because they belong to that
    // instance.
    for (ULONG i = 0; i < viewer->image_buffer_count; ++i)
        DiveFreeImageBuffer(viewer->dive_instance, image_buffer_number);
    DiveClose(viewer->dive_instance);
    WinDestroyWindow(viewer->frame_window);
}

void release_pm(viewer_data* viewer, HMQ queue)
{
    // Deleting a null viewer does nothing, so the out-of-memory path can call this too. The queue
    // goes before the anchor block it was created on.
    delete viewer;
    WinDestroyMsgQueue(queue);
    WinTerminate(anchor_block);
}

}  // namespace

int display_main()
{
    anchor_block = WinInitialize(PM_OPTIONS);
    if (anchor_block == NULLHANDLE)
        return 1;  // no display: WinInitialize has told why on standard error
    const HMQ queue = WinCreateMsgQueue(anchor_block, DEFAULT_QUEUE_SIZE);
    // With nothrow, a failed allocation gives nullptr and becomes exit status 1 instead of an
    // exception.
    auto* viewer = new (std::nothrow) viewer_data{};
    if (viewer == nullptr) {
        std::fprintf(stderr, "marvolin2: not enough memory for the display record\n");
        release_pm(viewer, queue);
        return 1;
    }
    if (!open_dive(viewer)) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, FAILURE_TEXT, FAILURE_TITLE, FAILURE_WINDOW_ID,
                      MB_OK | MB_INFORMATION);
        release_pm(viewer, queue);
        return 1;
    }
    create_image_buffer(viewer);  // start-up goes on without a picture
    create_main_window(viewer);

    // The thread gets the bare pointer, so the record must outlive it; the window handles are
    // already filled in by now.
    if (DosCreateThread(&viewer->capture_thread_id, capture_thread, reinterpret_cast<std::uintptr_t>(viewer),
                        CAPTURE_THREAD_RUNS_AT_ONCE, CAPTURE_STACK_SIZE) != NO_ERROR) {
        // No capture thread exists here, so there is nothing to wait for.
        release_window_and_dive(viewer);
        release_pm(viewer, queue);
        return 1;
    }
    DosSetPriority(PRTYS_THREAD, PRTYC_IDLETIME, IDLE_PRIORITY_DELTA, viewer->capture_thread_id);
    // Thread id 0 means the calling thread, so the message loop runs at idle-time priority as
    // well.
    DosSetPriority(PRTYS_THREAD, PRTYC_IDLETIME, IDLE_PRIORITY_DELTA, THIS_THREAD);

    run_message_loop();

    // Set before the wait, which has no time limit and would otherwise block on a thread that was
    // never told to stop.
    quit_requested = 1;
    DosWaitThread(&viewer->capture_thread_id, DCWW_WAIT);
    // Only after the thread has ended can it post no more titles, and the queue must still exist
    // to be emptied.
    release_queued_titles();
    desktop::end_notifications();
    release_window_and_dive(viewer);
    release_pm(viewer, queue);
    return 0;
}
