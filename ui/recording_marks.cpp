/*
 * Reads the recording state afresh at each call and sets or clears both marks, so repeated calls
 * do no harm.
 */
#include "ui/recording_marks.h"

#include "core/control_state.h"
#include "platform/pm/pmwin.h"
#include "ui/command_ids.h"

namespace {

// The recording items are in the Options pull-down.
constexpr BOOL IN_PULL_DOWNS = TRUE;

void set_check_mark(HWND menu, USHORT item, bool checked)
{
    // The first MIA_CHECKED is the mask: other attributes of the item stay as they are.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(item, IN_PULL_DOWNS),
               MPFROM2SHORT(MIA_CHECKED, checked ? MIA_CHECKED : 0));
}

}  // namespace

void show_recording_marks(const viewer_data* viewer)
{
    const HWND menu = WinWindowFromID(viewer->frame_window, FID_MENU);
    set_check_mark(menu, ID_SEQUENCE, sequence_recording());
    set_check_mark(menu, ID_AUTOMATIC, timed_pictures_recording());
}
