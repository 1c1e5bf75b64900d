// Spin buttons (WC_SPINBUTTON): a numeric field with up and down arrows
// whose text the user may also empty or type over.
#pragma once

#include <QWidget>

#include "platform/pm/pmwin.h"

class QLineEdit;

namespace pm_host {

class SpinField : public QWidget {
public:
    explicit SpinField(QWidget* parent);
    // The control window it notifies.
    void set_window(HWND hwnd) { hwnd_ = hwnd; }
    QLineEdit* edit() const { return edit_; }

    void set_limits(LONG upper, LONG lower);
    void set_value(LONG value);
    // The typed value when it is a number within the limits.
    bool typed_value(LONG* value) const;
    LONG value() const { return value_; }
    // The arrows: one step, wrapping round at the limits.
    void step(int delta);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HWND hwnd_ = NULLHANDLE;
    QLineEdit* edit_;
    LONG lower_ = 0;
    LONG upper_ = 0;
    LONG value_ = 0;
};

}  // namespace pm_host
