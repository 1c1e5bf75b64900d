/*
 * Turns a dialog template item into a control window by passing it to the builder for its class.
 * Each builder comes back to add_control to register its widget, and later reports user actions
 * through notify_owner.
 */
#include "platform/pm/controls.h"

namespace pm_host {

HWND create_control(HWND dialog, QWidget* dialog_widget, const DLGITEM_TEMPLATE& item)
{
    switch (item.control_class) {
    case WC_SLIDER:
        return create_slider(dialog, dialog_widget, item);
    case WC_SPINBUTTON:
        return create_spin_button(dialog, dialog_widget, item);
    case WC_BUTTON:
        return create_button(dialog, dialog_widget, item);
    case WC_STATIC:
        return create_static(dialog, dialog_widget, item);
    default:
        return NULLHANDLE;
    }
}

// The dialog becomes both parent and owner, so notifications go to it. text_access is null for
// kinds without text.
HWND add_control(HWND dialog, const DLGITEM_TEMPLATE& item, QWidget* widget, PFNWP proc,
                 const WindowTextAccess* text_access)
{
    Window control;
    control.kind = WindowKind::control;
    control.proc = proc;
    control.parent = dialog;
    control.owner = dialog;
    control.id = item.id;
    control.style = item.style;
    control.widget = widget;
    control.text_access = text_access;
    widget->setVisible((item.style & WS_VISIBLE) != 0);
    widget->setEnabled((item.style & WS_DISABLED) == 0);
    return add_window(std::move(control));
}

void notify_owner(HWND control, USHORT code, MPARAM mp2)
{
    // A control that is no longer registered sends nothing. The send is synchronous and the owner
    // may destroy the control in its handler, so w must not be used afterwards.
    const Window* w = find_window(control);
    if (w != nullptr)
        WinSendMsg(w->owner, WM_CONTROL, MPFROM2SHORT(w->id, code), mp2);
}

}  // namespace pm_host
