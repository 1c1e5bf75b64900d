// Menus: the action bar of a frame, built from a menu template, and the menu
// window (FID_MENU) through which the program sets and reads item attributes.
#pragma once

#include <functional>

#include <QList>

#include "platform/pm/action_bar.h"
#include "platform/pm/resources.h"

class QAction;
class QWidget;

namespace pm_host {

// The action bar. Texts keep their "\t" and key hint, which Qt shows
// right-aligned and binds to no key. Choosing an item calls chosen(id); so
// does choosing an action-bar entry whose pull-down has no items. Choosing
// an item leaves its attributes as they are, a check mark too.
ActionBar* build_action_bar(const MENU_TEMPLATE& menu, QWidget* parent,
                            std::function<void(USHORT id)> chosen);

// The frame's menu window, child FID_MENU of the frame, over its action bar:
// it answers MM_SETITEMATTR and MM_QUERYITEMATTR.
HWND create_menu_window(HWND frame, ActionBar* bar);

// The item with this identifier among these entries, and in their pull-downs
// when include_submenus; nullptr when there is none.
QAction* find_menu_item(const QList<QAction*>& entries, USHORT id, bool include_submenus);

}  // namespace pm_host
