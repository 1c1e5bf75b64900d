#include "ui/dialog_proc.h"

#include "core/camera_record.h"
#include "core/control_state.h"
#include "ui/command_ids.h"

namespace {

constexpr ULONG DISMISSED = 1;
constexpr USHORT CHECKED = 1;

// Limits of the automatic interval's spin buttons.
constexpr LONG MINUTES_MAX = 1024;
constexpr LONG SECONDS_MAX = 60;
constexpr LONG INTERVAL_MIN = 0;

// Notification code with which the minutes field reports losing the focus.
constexpr USHORT FIELD_LEFT = SPBN_KILLFOCUS;

constexpr const char* MINUTES_INVALID_TEXT = "Valid are only integer values greater then 0!";
constexpr const char* MINUTES_INVALID_CAPTION = "Info";
constexpr ULONG MESSAGE_WINDOW_ID = 0;

void set_arm(HWND dialog, ULONG slider, std::int32_t position)
{
    WinSendDlgItemMsg(dialog, slider, SLM_SETSLIDERINFO,
                      MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE),
                      MPFROMLONG(static_cast<ULONG>(position)));
}

// The same six messages for every dialog; those for controls the dialog
// does not have change nothing.
void init_controls(HWND dialog)
{
    set_arm(dialog, CTL_BRIGHTNESS, camera->brightness.load());
    set_arm(dialog, CTL_CONTRAST, camera->contrast.load());
    set_arm(dialog, CTL_WHITEBAL, camera->whitebal.load());
    WinSendDlgItemMsg(dialog, CTL_OVERWRITE, BM_SETCHECK, MPFROMSHORT(CHECKED), MPVOID);
    WinSendDlgItemMsg(dialog, CTL_MINUTES, SPBM_SETLIMITS, MPFROMLONG(MINUTES_MAX), MPFROMLONG(INTERVAL_MIN));
    WinSendDlgItemMsg(dialog, CTL_SECONDS, SPBM_SETLIMITS, MPFROMLONG(SECONDS_MAX), MPFROMLONG(INTERVAL_MIN));
}

// A spin button's value; one that cannot be queried dismisses the dialog
// and counts as 0.
LONG spin_value(HWND dialog, ULONG spin)
{
    LONG value = 0;
    if (!WinSendDlgItemMsg(dialog, spin, SPBM_QUERYVALUE, MPFROMP(&value),
                           MPFROM2SHORT(0, SPBQ_UPDATEIFVALID))) {
        WinDismissDlg(dialog, DISMISSED);
        value = 0;
    }
    return value;
}

// "ok" of the automatic dialog: the interval, then the recording mode.
void confirm_automatic(HWND dialog)
{
    const LONG minutes = spin_value(dialog, CTL_MINUTES);
    const LONG seconds = spin_value(dialog, CTL_SECONDS);
    auto_minutes = minutes;
    auto_seconds = seconds;
    if (minutes == 0 && seconds == 0) {
        WinDismissDlg(dialog, DISMISSED);
        return;
    }
    const bool overwrite = WinSendDlgItemMsg(dialog, CTL_OVERWRITE, BM_QUERYCHECK, MPVOID, MPVOID) == CHECKED;
    request_record_state(overwrite ? RECORD_SINGLE : RECORD_SEQUENCE);
}

void on_command(HWND dialog, USHORT command)
{
    switch (command) {
    case DID_OK:
        WinDismissDlg(dialog, DISMISSED);
        break;
    case CTL_TAKE_A_PIC:
        request_picture();
        break;
    case CTL_AUTO_OK:
        confirm_automatic(dialog);
        break;
    case CTL_AUTO_CANCEL:
        WinDismissDlg(dialog, DISMISSED);
        break;
    default:
        break;
    }
}

// The pending value first, then the mark: the writer's half of the settings
// hand-over with the capture thread.
void store_pending(std::atomic<std::int32_t>& pending, MPARAM position)
{
    pending = static_cast<std::int32_t>(LONGFROMMP(position));
    settings_in_sync = 0;
}

void check_minutes(HWND dialog)
{
    SHORT minutes = 0;
    if (WinQueryDlgItemShort(dialog, CTL_MINUTES, &minutes, FALSE))
        return;
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, MINUTES_INVALID_TEXT, MINUTES_INVALID_CAPTION,
                  MESSAGE_WINDOW_ID, MB_OK | MB_SYSTEMMODAL | MB_MOVEABLE);
    WinSetDlgItemShort(dialog, CTL_MINUTES, 0, FALSE);
}

void on_control(HWND dialog, USHORT control, USHORT code, MPARAM mp2)
{
    switch (control) {
    case CTL_BRIGHTNESS:
        if (code == SLN_CHANGE)
            store_pending(pending_brightness, mp2);
        break;
    case CTL_CONTRAST:
        if (code == SLN_CHANGE)
            store_pending(pending_contrast, mp2);
        break;
    case CTL_WHITEBAL:
        if (code == SLN_CHANGE)
            store_pending(pending_white_balance, mp2);
        break;
    case CTL_MINUTES:
        if (code == FIELD_LEFT)
            check_minutes(dialog);
        break;
    default:
        break;
    }
}

}  // namespace

MRESULT dialog_proc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        init_controls(dialog);
        break;
    case WM_COMMAND:
        on_command(dialog, SHORT1FROMMP(mp1));
        break;
    case WM_CONTROL:
        on_control(dialog, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp2);
        break;
    default:
        break;
    }
    // Default processing of WM_COMMAND closes the dialog after its own action.
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}
