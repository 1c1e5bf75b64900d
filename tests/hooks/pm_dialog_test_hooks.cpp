// Test hooks for dialogs: act on their controls as a user would.
#include "tests/hooks/pm_test_hooks.h"
#include "tests/hooks/pm_text.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>

#include "platform/pm/control_spinbutton.h"
#include "platform/pm/pm_seams.h"
#include "platform/pm/window.h"

namespace {

// The hooks below name a control by its dialog and id, and take a null widget to mean that there
// is none.
QWidget* control_widget(HWND dialog, ULONG id)
{
    return pm_host::widget_of_window(WinWindowFromID(dialog, id));
}

// Null both for a missing control and for one of another kind, so a hook used on the wrong control
// does nothing or returns its default.
template <typename T>
T* control_as(HWND dialog, ULONG id)
{
    return dynamic_cast<T*>(control_widget(dialog, id));
}

// A spin button is a compound widget; the text is typed into and read from the line edit inside
// it.
QLineEdit* spin_edit(HWND dialog, ULONG id)
{
    auto* spin = control_as<pm_host::SpinField>(dialog, id);
    return spin != nullptr ? spin->edit() : nullptr;
}

// A compound control may pass its focus on to an inner widget, and that one has to receive the
// focus events.
QWidget* focus_target(QWidget* control)
{
    return control->focusProxy() != nullptr ? control->focusProxy() : control;
}

// The next widget that Tab would reach after this one.
QWidget* next_tab_stop(QWidget* from)
{
    // Qt's focus chain is a ring, so coming back to the start means that there is no other stop.
    for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain()) {
        // The focus policy is a set of bits: a widget that takes focus only by click lacks
        // TabFocus and is passed over, as are disabled and hidden ones.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
            return w;
    }
    return nullptr;
}

// The control a widget belongs to (a spin button's field belongs to it).
HWND control_of(const QWidget* widget)
{
    // Climbs until a widget has a window handle: from a spin button's line edit, which has none of
    // its own, to the spin button. It stops short of the top-level widget, so the dialog itself is
    // never the answer.
    for (const QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (const HWND hwnd = pm_host::window_of_widget(w))
            return hwnd;
    }
    return NULLHANDLE;
}

}  // namespace

namespace pm_test {

// There is one hook at a time; a later call replaces the earlier one.
void on_dialog_open(std::function<void(HWND dialog, ULONG dialog_id)> hook)
{
    pm_host::dialog_open_hook = std::move(hook);
}

int slider_position(HWND dialog, ULONG id)
{
    const auto* slider = control_as<QSlider>(dialog, id);
    return slider != nullptr ? slider->value() : -1;
}

// As the mouse drags: pressed, moved through a point on the way, released.
void drag_slider(HWND dialog, ULONG id, int position)
{
    auto* slider = control_as<QSlider>(dialog, id);
    if (slider == nullptr)
        return;
    // While the slider counts as held down, moves are reported as dragging; letting go below
    // reports the release and settles the value where tracking is off.
    slider->setSliderDown(true);
    // The point halfway: from 10 to 50 the slider passes 30 before it reaches 50.
    slider->setSliderPosition((slider->value() + position) / 2);
    slider->setSliderPosition(position);
    slider->setSliderDown(false);
}

void press_slider_key(HWND dialog, ULONG id, int key)
{
    auto* slider = control_as<QSlider>(dialog, id);
    if (slider == nullptr)
        return;
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack,
    // and the slider needs no focus to get them.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &release);
}

// click() goes through the button's own signals and does nothing on a disabled button, as for a
// user.
void click_button(HWND dialog, ULONG id)
{
    if (auto* button = control_as<QAbstractButton>(dialog, id))
        button->click();
}

// False also when the dialog has no such button.
bool button_checked(HWND dialog, ULONG id)
{
    const auto* button = control_as<QAbstractButton>(dialog, id);
    return button != nullptr && button->isChecked();
}

// The user clicks into the field, empties it and types the text key by
// key: what the field does not accept is not typed.
void set_spin_text(HWND dialog, ULONG id, const std::string& text)
{
    QLineEdit* edit = spin_edit(dialog, id);
    if (edit == nullptr)
        return;
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    edit->del();
    // One character at a time, so a refused one does not take the rest with it: "1x2" in a field
    // that takes only digits leaves "12". Each byte counts as one Latin-1 character.
    for (const char c : text)
        edit->insert(QString(QChar::fromLatin1(c)));
}

std::string spin_text(HWND dialog, ULONG id)
{
    const QLineEdit* edit = spin_edit(dialog, id);
    return edit != nullptr ? edit->text().toStdString() : std::string();
}

// Tab to the next control; a window without the input focus gets the
// focus change told directly.
void leave_control(HWND dialog, ULONG id)
{
    QWidget* control = control_widget(dialog, id);
    if (control == nullptr)
        return;
    QWidget* target = focus_target(control);
    target->setFocus(Qt::TabFocusReason);
    QWidget* next = next_tab_stop(target);
    // The focus really moves only if the control holds it and has somewhere to go. Returning then
    // keeps the control from being told twice that it lost the focus.
    if (target->hasFocus() && next != nullptr && next != target) {
        next->setFocus(Qt::TabFocusReason);
        return;
    }
    // Otherwise the control gets the event alone, enough to run what it does on leaving, while the
    // focus stays where it is.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(target, &out);
}

std::string control_text(HWND dialog, ULONG id)
{
    return pm_text(pm_host::window_text(WinWindowFromID(dialog, id)));
}

// In pixels relative to the parent widget, with y counted downwards from the top; all zeros when
// there is no such control.
Rect control_rect(HWND dialog, ULONG id)
{
    const QWidget* control = control_widget(dialog, id);
    if (control == nullptr)
        return {0, 0, 0, 0};
    const QRect r = control->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

// Walks the ring once from the dialog's own widget. Hidden and disabled controls are listed too,
// unlike in next_tab_stop.
std::vector<ULONG> tab_order(HWND dialog)
{
    std::vector<ULONG> ids;
    QWidget* top = pm_host::widget_of_window(dialog);
    if (top == nullptr)
        return ids;
    for (QWidget* w = top->nextInFocusChain(); w != top; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        const pm_host::Window* control = pm_host::find_window(control_of(w));
        // Keeps direct children of the dialog only; widgets that belong to no control are left
        // out.
        if (control != nullptr && control->parent == dialog)
            ids.push_back(control->id);
    }
    return ids;
}

std::string dialog_title(HWND dialog)
{
    const QWidget* widget = pm_host::widget_of_window(dialog);
    return widget != nullptr ? pm_text(widget->windowTitle()) : std::string();
}

// Sends the widget a close event, as the title bar's close button does, so the dialog's own
// handling of it runs.
void close_dialog(HWND dialog)
{
    if (QWidget* widget = pm_host::widget_of_window(dialog))
        widget->close();
}

}  // namespace pm_test
