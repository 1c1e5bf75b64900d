/*
 * Takes input away from a list of windows while a modal loop runs, then hands it back. The list
 * comes from owner_and_frame or top_level_windows, and a ModalDisabling object holds the state
 * between its constructor and destructor. The focus widget is noted before the first window is
 * disabled, since disabling moves the focus.
 */
#include "platform/pm/modality.h"

#include <QApplication>
#include <QWidget>

#include "platform/pm/window.h"

namespace pm_host {
namespace {

bool can_take_keyboard(const QWidget* top_level)
{
    return top_level != nullptr && top_level->isVisible() && top_level->isEnabled();
}

// Disabling took the focus away; the keys go back where they went.
void give_keyboard_to(QWidget* widget)
{
    widget->window()->activateWindow();
    widget->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace

std::vector<HWND> owner_and_frame(HWND owner)
{
    std::vector<HWND> chain;
    for (const Window* w = find_window(owner); w != nullptr; w = find_window(w->parent)) {
        chain.push_back(owner);
        owner = w->parent;
    }
    return chain;
}

std::vector<HWND> top_level_windows()
{
    std::vector<HWND> windows;
    for (HWND hwnd : children_of(NULLHANDLE)) {
        const Window* w = find_window(hwnd);
        if (w->kind == WindowKind::frame || w->kind == WindowKind::dialog)
            windows.push_back(hwnd);
    }
    return windows;
}

ModalDisabling::ModalDisabling(const std::vector<HWND>& windows) : focus_before_(QApplication::focusWidget())
{
    // A window already disabled is left out, so an inner modal loop does not enable what an outer
    // one still holds.
    for (HWND hwnd : windows) {
        if (WinIsWindowEnabled(hwnd) && WinEnableWindow(hwnd, FALSE))
            disabled_.push_back(hwnd);
    }
}

ModalDisabling::~ModalDisabling()
{
    // Reverse of the disabling order: with a list from owner_and_frame, the frame comes back
    // before the owner.
    for (auto it = disabled_.rbegin(); it != disabled_.rend(); ++it)
        WinEnableWindow(*it, TRUE);
    // If nothing was disabled here, the focus stays where it is.
    if (disabled_.empty())
        return;
    // The widget that had the keyboard before, else the owner's frame.
    if (focus_before_ != nullptr && can_take_keyboard(focus_before_->window())) {
        give_keyboard_to(focus_before_);
    } else if (QWidget* first = widget_of_window(disabled_.front()); first != nullptr) {
        if (can_take_keyboard(first->window()))
            give_keyboard_to(first->window());
    }
}

}  // namespace pm_host
