// The keyboard: Qt key events become WM_CHAR messages, posted to the window
// that takes the keys (a frame's client). F10, and Alt pressed and released
// with nothing in between, select the frame's action bar instead, as in PM.
#pragma once

#include <QObject>
#include <QPointer>

#include "platform/pm/pmwin.h"

class QKeyEvent;

namespace pm_host {

struct CharMessage {
    bool deliver;  // false: the event gives no WM_CHAR
    MPARAM mp1;
    MPARAM mp2;
};

// WM_CHAR for a key event. Qt's synthetic releases between auto-repeated
// presses give none: only the final, real release reports KC_KEYUP.
CharMessage char_message(const QKeyEvent& event);

class ActionBar;

// Posts WM_CHAR to its window for every key event of the widgets it is
// installed on, and keeps them from Qt's own key handling (Tab moves no
// focus there). While the window is disabled the keys go nowhere. With an
// action bar, F10 (down and up) gives no WM_CHAR but selects the bar, and
// so does a lone Alt once it is released (its WM_CHAR down and up still
// go out); Alt with another key (a mnemonic, Alt+Tab), with a click, or
// with the window losing the focus meanwhile is no lone Alt.
class KeyForwarder : public QObject {
public:
    KeyForwarder(HWND target, ActionBar* action_bar, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key event selects the action bar and goes no further.
    bool selects_action_bar(const QKeyEvent& key);

    HWND target_;
    QPointer<ActionBar> action_bar_;
    bool alt_alone_ = false;  // Alt is down, with nothing else since
};

}  // namespace pm_host
