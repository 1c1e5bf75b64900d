/*
 * Runs a numeric entry field with two arrows and lets the dialog drive it through window messages.
 * create_spin_button builds the widget, registers it and then hands it its window handle, which
 * its notifications need. Messages reach the widget through spin_proc, while arrow clicks and the
 * Up and Down keys go through step, which reports to the owner. The text in the field and the
 * stored value are separate: typing changes only the text, and a query or a step later checks it
 * against the limits and takes it over.
 */
#include "platform/pm/control_spinbutton.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/pm/controls.h"
#include "platform/pm/number_text.h"

namespace pm_host {
namespace {

SpinField* spin_of(HWND hwnd)
{
    return static_cast<SpinField*>(widget_of_window(hwnd));
}

// Window text goes straight to the line edit. setText bypasses the validator, and the stored value
// stays as it was until a query or a step reads the text.
const WindowTextAccess SPIN_TEXT{
    [](QWidget* w) { return static_cast<SpinField*>(w)->edit()->text(); },
    [](QWidget* w, const QString& text) { static_cast<SpinField*>(w)->edit()->setText(text); },
};

MRESULT spin_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    SpinField* spin = spin_of(hwnd);
    switch (msg) {
    case SPBM_SETLIMITS:
        spin->set_limits(static_cast<LONG>(LONGFROMMP(mp1)), static_cast<LONG>(LONGFROMMP(mp2)));
        return TRUE;
    case SPBM_SETCURRENTVALUE:
        spin->set_value(static_cast<LONG>(LONGFROMMP(mp1)));
        return TRUE;
    case SPBM_QUERYVALUE: {
        // A text that is no valid value leaves the last valid one.
        LONG value = spin->value();
        // With limits 1 to 10, value 5 and the text "42", the reply is FALSE, the caller gets 5
        // and the text stays. The text "7" gives TRUE and 7, and 7 is stored unless mp2 says
        // SPBQ_DONOTUPDATE.
        const bool valid = spin->typed_value(&value);
        if (valid && SHORT2FROMMP(mp2) != SPBQ_DONOTUPDATE)
            spin->set_value(value);
        // A null mp1 asks only whether the text is valid.
        if (auto* out = static_cast<LONG*>(PVOIDFROMMP(mp1)))
            *out = value;
        return valid ? TRUE : FALSE;
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

QToolButton* make_arrow(Qt::ArrowType direction, QWidget* parent)
{
    auto* arrow = new QToolButton(parent);
    arrow->setArrowType(direction);
    // A held arrow keeps emitting clicked, and each click is one step with its own notification.
    arrow->setAutoRepeat(true);
    // The arrows never take the focus from the field.
    arrow->setFocusPolicy(Qt::NoFocus);
    // Ignoring the height hint lets the two arrows share the field's height instead of making the
    // row taller.
    arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return arrow;
}

}  // namespace

SpinField::SpinField(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this))
{
    // Digits only, but the field may be emptied.
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), edit_));
    edit_->setText(QString::number(value_));
    // The filter sees the line edit's keys and focus changes before the line edit handles them.
    edit_->installEventFilter(this);
    setFocusProxy(edit_);

    QToolButton* up = make_arrow(Qt::UpArrow, this);
    QToolButton* down = make_arrow(Qt::DownArrow, this);
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(edit_);
    row->addLayout(arrows);
    connect(up, &QToolButton::clicked, this, [this] { step(1); });
    connect(down, &QToolButton::clicked, this, [this] { step(-1); });
}

// The limits are accepted in either order, because std::clamp requires lower_ <= upper_. The
// current value is then pulled inside: 0 under limits 1 to 10 becomes 1. Any typed text is
// replaced as well.
void SpinField::set_limits(LONG upper, LONG lower)
{
    lower_ = std::min(lower, upper);
    upper_ = std::max(lower, upper);
    set_value(value_);
}

// Both limits start at 0, so a value set before the limits ends up as 0. The owner is not notified
// from here.
void SpinField::set_value(LONG value)
{
    value_ = std::clamp(value, lower_, upper_);
    edit_->setText(QString::number(value_));
}

// On failure *value is left untouched; step and SPBM_QUERYVALUE rely on this to fall back on the
// stored value.
bool SpinField::typed_value(LONG* value) const
{
    const std::optional<LONG> typed = parse_long(edit_->text());
    if (!typed || *typed < lower_ || *typed > upper_)
        return false;
    *value = *typed;
    return true;
}

// Starts from the typed number if it is valid, otherwise from the stored one. With limits 1 to 10,
// a step up from 10 gives 1 and a step down from 1 gives 10.
void SpinField::step(int delta)
{
    LONG current = value_;
    typed_value(&current);
    LONG next = current + delta;
    if (next > upper_)
        next = lower_;
    else if (next < lower_)
        next = upper_;
    // Stored before the owner is told, so a query from its handler already sees the new value.
    set_value(next);
    notify_owner(hwnd_, delta > 0 ? SPBN_UPARROW : SPBN_DOWNARROW, MPFROMLONG(static_cast<ULONG>(next)));
}

bool SpinField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            // Consumed here, so the line edit does not handle the key too.
            return true;
        }
    }
    // Focus leaving for another control, not for another window.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            notify_owner(hwnd_, SPBN_KILLFOCUS, static_cast<MPARAM>(hwnd_));
    }
    if (event->type() == QEvent::FocusIn)
        notify_owner(hwnd_, SPBN_SETFOCUS, static_cast<MPARAM>(hwnd_));
    return QWidget::eventFilter(watched, event);
}

HWND create_spin_button(HWND dialog, QWidget* dialog_widget, const DLGITEM_TEMPLATE& item)
{
    auto* spin = new SpinField(dialog_widget);
    const HWND hwnd = add_control(dialog, item, spin, spin_proc, &SPIN_TEXT);
    // The handle exists only once add_control has registered the finished widget, so it cannot be
    // a constructor argument.
    spin->set_window(hwnd);
    return hwnd;
}

}  // namespace pm_host
