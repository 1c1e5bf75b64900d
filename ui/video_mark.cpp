/*
 * Sets the mark from the state it is handed, without asking for the recording state itself.
 */
#include "ui/video_mark.h"

#include "platform/pm/resources.h"
#include "ui/command_ids.h"

namespace {

constexpr USHORT IN_PULL_DOWNS = TRUE;

}  // namespace

void show_video_recording(const viewer_data* viewer, bool recording)
{
    const HWND menu = WinWindowFromID(viewer->frame_window, FID_MENU);
    // The mask limits the change to the check mark.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(ID_VIDEO, IN_PULL_DOWNS),
               MPFROM2SHORT(MIA_CHECKED, recording ? MIA_CHECKED : 0));
}
