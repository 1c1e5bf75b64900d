// Menus: the action bar of a frame, built from a menu template.
#pragma once

#include <functional>

#include "platform/pm/action_bar.h"
#include "platform/pm/resources.h"

class QWidget;

namespace pm_host {

// The action bar. Texts keep their "\t" and key hint, which Qt shows
// right-aligned and binds to no key. Choosing an item calls chosen(id); so
// does choosing an action-bar entry whose pull-down has no items.
ActionBar* build_action_bar(const MENU_TEMPLATE& menu, QWidget* parent,
                            std::function<void(USHORT id)> chosen);

}  // namespace pm_host
