#include "ui/main_window_proc.h"

#include "capture/title_report.h"
#include "core/control_state.h"
#include "core/video_control.h"
#include "core/viewer_data.h"
#include "platform/os2/doscalls.h"
#include "ui/blitter_setup.h"
#include "ui/command_ids.h"
#include "ui/dialog_proc.h"
#include "ui/editor_start.h"
#include "ui/recording_marks.h"
#include "ui/title_news.h"
#include "ui/video_mark.h"

namespace {

// A sequence runs the whole process at regular class +15, live view at
// idle-time class.
constexpr LONG SEQUENCE_PRIORITY_DELTA = 15;
constexpr LONG IDLE_PRIORITY_DELTA = 0;
constexpr ULONG THIS_PROCESS = 0;

viewer_data* viewer_of(HWND hwnd)
{
    return reinterpret_cast<viewer_data*>(WinQueryWindowULong(hwnd, QWL_VIEWER));
}

void post_command(HWND hwnd, USHORT command)
{
    WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(command), MPVOID);
}

void post_quit(HWND hwnd)
{
    WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
}

// Modal; messages for this window keep being dispatched meanwhile.
void open_dialog(viewer_data* viewer, ULONG dialog_id)
{
    WinDlgBox(HWND_DESKTOP, viewer->client_window, dialog_proc, NULLHANDLE, dialog_id, viewer);
}

// The frame size that shows the image at 1:1; the position stays.
void snap(const viewer_data* viewer)
{
    WinSetWindowPos(viewer->frame_window, NULLHANDLE, 0, 0, viewer->snap_width, viewer->snap_height,
                    SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
}

// A frame-rate report (ID_SET_TITLE) or news (ID_SHOW_NEWS) from the
// capture thread; the copy is released here.
void set_title(viewer_data* viewer, USHORT command, MPARAM mp2)
{
    if (const char* text = title_text(mp2)) {
        if (command == ID_SHOW_NEWS)
            show_news(viewer, text);
        else
            show_frame_rate(viewer, text);
    }
    release_title(mp2);
}

void take_picture()
{
    request_picture();
}

// Keys act in order, each as if the one before had been done: F6 right
// after F5 starts a sequence once the picture is taken.
void toggle_sequence()
{
    if (record_state_to_come() == RECORD_LIVE) {
        request_record_state(RECORD_SEQUENCE);
        DosSetPriority(PRTYS_PROCESS, PRTYC_REGULAR, SEQUENCE_PRIORITY_DELTA, THIS_PROCESS);
    } else {
        request_record_state(RECORD_LIVE);
        DosSetPriority(PRTYS_PROCESS, PRTYC_IDLETIME, IDLE_PRIORITY_DELTA, THIS_PROCESS);
    }
}

// Opens the automatic dialog while nothing is recorded; otherwise switches
// automatic pictures off (and stops a sequence). Live view comes before the
// interval goes, so that the capture thread never sees overwrite mode
// without an interval, which would be a single picture.
void toggle_automatic(viewer_data* viewer)
{
    if (!interval_set() && record_state_to_come() == RECORD_LIVE) {
        open_dialog(viewer, DLG_AUTOMATIC);
        return;
    }
    request_record_state(RECORD_LIVE);
    auto_minutes = 0;
    auto_seconds = 0;
}

// Starts a video while none records; otherwise stops it.
void toggle_video()
{
    request_video_state(video_state_now() == VIDEO_OFF ? VIDEO_ON : VIDEO_OFF);
}

MRESULT on_command(HWND hwnd, viewer_data* viewer, MPARAM mp1, MPARAM mp2)
{
    switch (SHORT1FROMMP(mp1)) {
    case ID_OPTIONS:
        break;  // a pull-down, no command of its own
    case ID_SNAP:
        snap(viewer);
        break;
    case ID_EXIT:
        post_quit(hwnd);
        break;
    case ID_SET_TITLE:
    case ID_SHOW_NEWS:
        set_title(viewer, SHORT1FROMMP(mp1), mp2);
        break;
    case ID_TAKE_PICTURE:
        take_picture();
        break;
    case ID_EDIT_CONFIG:
        start_config_editor(viewer);
        break;
    case ID_SEQUENCE:
        toggle_sequence();
        break;
    case ID_AUTOMATIC:
        toggle_automatic(viewer);
        break;
    case ID_IMAGE_SETTINGS:
        open_dialog(viewer, DLG_IMAGE_SETTINGS);
        break;
    case ID_VIDEO:
        toggle_video();
        break;
    case ID_VIDEO_RECORDING:
        show_video_recording(viewer, LONGFROMMP(mp2) != 0);
        break;
    case ID_ABOUT:
        open_dialog(viewer, DLG_INFO);
        break;
    default:
        return WinDefWindowProc(hwnd, WM_COMMAND, mp1, mp2);
    }
    return 0;
}

// Key-downs act, auto-repeated ones again at each repeat; key-ups do nothing.
void on_key(HWND hwnd, viewer_data* viewer, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp1) & KC_KEYUP)
        return;
    switch (SHORT2FROMMP(mp2)) {
    case VK_F1:
        post_command(hwnd, ID_SNAP);
        break;
    case VK_F2:
        post_command(hwnd, ID_IMAGE_SETTINGS);
        break;
    case VK_F3:
        post_quit(hwnd);
        break;
    case VK_F4:
        start_config_editor(viewer);
        break;
    case VK_F5:
        take_picture();
        break;
    case VK_F6:
        toggle_sequence();
        break;
    case VK_F7:
        post_command(hwnd, ID_AUTOMATIC);
        break;
    case VK_F8:
        toggle_video();
        break;
    default:
        break;
    }
}

}  // namespace

MRESULT main_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    viewer_data* viewer = viewer_of(hwnd);
    // Until start-up has stored the display record (creation messages).
    if (viewer == nullptr)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);

    switch (msg) {
    case WM_COMMAND: {
        // What a command changed of the recording shows in the menu at once.
        const MRESULT result = on_command(hwnd, viewer, mp1, mp2);
        show_recording_marks(viewer);
        return result;
    }
    case WM_CHAR:
        on_key(hwnd, viewer, mp1, mp2);
        show_recording_marks(viewer);
        return 0;
    case WM_CLOSE:
        post_quit(hwnd);  // start-up's shutdown destroys the window
        return 0;
    case WM_REALIZEPALETTE:
        DiveSetDestinationPalette(viewer->dive_instance, 0, 0, nullptr);
        return 0;
    case WM_VRNDISABLED:
        DiveSetupBlitter(viewer->dive_instance, nullptr);
        return 0;
    case WM_VRNENABLED:
        set_up_blitter(hwnd, viewer);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
