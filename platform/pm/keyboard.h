// The keyboard: Qt key events become WM_CHAR messages, posted to the window
// that takes the keys (a frame's client).
#pragma once

#include <QObject>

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

// Posts WM_CHAR to its window for every key event of the widgets it is
// installed on, and keeps them from Qt's own key handling (Tab moves no
// focus there). While the window is disabled the keys go nowhere.
class KeyForwarder : public QObject {
public:
    KeyForwarder(HWND target, QObject* parent) : QObject(parent), target_(target) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HWND target_;
};

}  // namespace pm_host
