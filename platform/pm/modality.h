// Modal windows: while a dialog or message box runs, the windows it holds
// from the user's input are disabled, and they are enabled again when it
// ends, however it ends.
#pragma once

#include <vector>

#include <QPointer>
#include <QWidget>

#include "platform/pm/pmwin.h"

namespace pm_host {

// The owner and the windows it lies in, up to its frame: what a dialog or
// an application-modal message box takes the input from. None for the
// desktop.
std::vector<HWND> owner_and_frame(HWND owner);
// Every top-level window of the program: what a system-modal box takes
// the input from.
std::vector<HWND> top_level_windows();

// Disables the windows that are enabled now for its own lifetime, then
// enables them again, the innermost first, and gives the keyboard back to
// the widget that had it before (else to the frame of the first window). Modal loops nest: each one enables only
// what it disabled.
class ModalDisabling {
public:
    explicit ModalDisabling(const std::vector<HWND>& windows);
    ~ModalDisabling();
    ModalDisabling(const ModalDisabling&) = delete;
    ModalDisabling& operator=(const ModalDisabling&) = delete;

private:
    QPointer<QWidget> focus_before_;
    std::vector<HWND> disabled_;
};

}  // namespace pm_host
