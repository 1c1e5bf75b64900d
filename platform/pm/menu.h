// Menus: the action bar of a frame, built from a menu template.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pm/action_bar.h"
#include "platform/pm/resources.h"

class QAction;
class QWidget;

namespace pm_host {

// The action bar. Texts keep their "\t" and key hint, which Qt shows
// right-aligned and binds to no key. Choosing an item calls chosen(id); so
// does choosing an action-bar entry whose pull-down has no items.
ActionBar* build_action_bar(const MENU_TEMPLATE& menu, QWidget* parent,
                            std::function<void(USHORT id)> chosen);

// The action of the item with this identifier, or nullptr.
QAction* find_menu_action(const ActionBar* bar, USHORT id);
// The texts of all items, in menu order, as the templates wrote them.
std::vector<std::string> menu_item_texts(const ActionBar* bar);

}  // namespace pm_host
