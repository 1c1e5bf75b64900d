// Dialog controls: each template item becomes a child window of the dialog
// with a Qt widget and a window procedure of its kind. Controls tell their
// owner of what the user did with WM_CONTROL or WM_COMMAND, sent at once.
#pragma once

#include <QWidget>

#include "platform/pm/resources.h"
#include "platform/pm/window.h"

namespace pm_host {

// The control of one template item; its widget is a child of dialog_widget.
// NULLHANDLE for a class we do not build.
HWND create_control(HWND dialog, QWidget* dialog_widget, const DLGITEM_TEMPLATE& item);

// For the kinds: the window record of a new control.
HWND add_control(HWND dialog, const DLGITEM_TEMPLATE& item, QWidget* widget, PFNWP proc,
                 const WindowTextAccess* text_access);
// WM_CONTROL to the owner: the control's identifier and the code in mp1.
void notify_owner(HWND control, USHORT code, MPARAM mp2);

// The kinds, one file each.
HWND create_slider(HWND dialog, QWidget* dialog_widget, const DLGITEM_TEMPLATE& item);
HWND create_spin_button(HWND dialog, QWidget* dialog_widget, const DLGITEM_TEMPLATE& item);
HWND create_button(HWND dialog, QWidget* dialog_widget, const DLGITEM_TEMPLATE& item);
HWND create_static(HWND dialog, QWidget* dialog_widget, const DLGITEM_TEMPLATE& item);

// Buttons: whether the item is a radio button (groups of them exclude each
// other).
bool is_radio_button(const DLGITEM_TEMPLATE& item);
// Group boxes lie under the controls they frame.
bool is_group_box(const DLGITEM_TEMPLATE& item);

}  // namespace pm_host
