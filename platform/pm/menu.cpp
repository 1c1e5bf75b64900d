/*
 * Builds an action bar with nested pull-downs from a menu template, and answers the PM messages
 * that read or change item attributes. The two halves meet in the QAction: building stores the
 * item identifier as its data, and find_menu_item searches for that identifier when a message
 * arrives. Check marks and enabled states live in the actions alone, with no second copy to keep
 * in step. A chosen command travels the other way, from the action's triggered signal to the
 * chosen callback.
 */
#include "platform/pm/menu.h"

#include <QMenu>

#include "platform/pm/mnemonic_text.h"
#include "platform/pm/window.h"

namespace pm_host {
namespace {

// The attributes a menu item has on this platform.
constexpr USHORT ITEM_ATTRIBUTES = MIA_CHECKED | MIA_DISABLED;

// Declared ahead because add_item and add_items call each other for nested pull-downs.
void add_items(QMenu* menu, const MENU_TEMPLATE& items, const std::function<void(USHORT)>& chosen);

// Once checkable, an action stays so even when its mark is cleared; items that never had a mark
// stay plain.
void set_checked(QAction* action, bool checked)
{
    action->setCheckable(true);
    action->setChecked(checked);
}

QAction* make_command(QWidget* owner, const MENUITEM_TEMPLATE& item,
                      const std::function<void(USHORT)>& chosen)
{
    auto* action = new QAction(qt_mnemonic_text(item.text), owner);
    action->setData(item.id);
    action->setEnabled((item.attribute & MIA_DISABLED) == 0);
    if (item.attribute & MIA_CHECKED)
        set_checked(action, true);
    const USHORT id = item.id;
    // Clicking a checked item arrives here with checked false, and setChecked(true) restores the
    // mark. This comes before chosen(id), so that the program sees the old state and a mark it
    // sets itself is not overwritten. setChecked does not emit triggered, so there is no
    // recursion. With owner as context, the connection ends when owner is deleted.
    QObject::connect(action, &QAction::triggered, owner, [action, chosen, id](bool checked) {
        // Qt flips a checkable action as it triggers; in PM only the
        // program sets the check mark.
        if (action->isCheckable())
            action->setChecked(!checked);
        chosen(id);
    });
    return action;
}

// The add callback covers the one difference between the levels: the bar takes actions through
// add_entry, a pull-down through addAction.
void add_item(QWidget* owner, const MENUITEM_TEMPLATE& item, const std::function<void(USHORT)>& chosen,
              const std::function<void(QAction*)>& add)
{
    if (item.style & MIS_SEPARATOR) {
        auto* separator = new QAction(owner);
        separator->setSeparator(true);
        add(separator);
        return;
    }
    // A pull-down without items is chosen like a command.
    if ((item.style & MIS_SUBMENU) && item.submenu.count > 0) {
        auto* pull_down = new QMenu(qt_mnemonic_text(item.text), owner);
        // The pull-down's entry carries an identifier too, so messages can disable it like a
        // command.
        pull_down->menuAction()->setData(item.id);
        add_items(pull_down, item.submenu, chosen);
        add(pull_down->menuAction());
        return;
    }
    add(make_command(owner, item, chosen));
}

void add_items(QMenu* menu, const MENU_TEMPLATE& items, const std::function<void(USHORT)>& chosen)
{
    for (std::size_t i = 0; i < items.count; ++i)
        add_item(menu, items.items[i], chosen, [menu](QAction* a) { menu->addAction(a); });
}

USHORT attributes_of(const QAction* action)
{
    USHORT attributes = 0;
    if (action->isChecked())
        attributes |= MIA_CHECKED;
    if (!action->isEnabled())
        attributes |= MIA_DISABLED;
    return attributes;
}

// Attributes outside mask keep their state: mask MIA_CHECKED with values 0 clears the mark and
// leaves the item enabled or disabled as it was.
void set_attributes(QAction* action, USHORT mask, USHORT values)
{
    if (mask & MIA_CHECKED)
        set_checked(action, (values & MIA_CHECKED) != 0);
    if (mask & MIA_DISABLED)
        action->setEnabled((values & MIA_DISABLED) == 0);
}

// The item that mp1 names: its identifier and whether to look in the pull-downs.
QAction* item_of(HWND menu, MPARAM mp1)
{
    const Window* w = find_window(menu);
    // The cast relies on create_menu_window, which pairs menu_proc with an ActionBar.
    const auto* bar = w != nullptr ? static_cast<const ActionBar*>(w->widget.data()) : nullptr;
    if (bar == nullptr)
        return nullptr;
    return find_menu_item(bar->entries(), SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != FALSE);
}

MRESULT menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case MM_SETITEMATTR: {
        QAction* item = item_of(hwnd, mp1);
        if (item == nullptr)
            return FALSE;
        // The low half of mp2 names the attributes to change, the high half their new values.
        // Other attribute bits are ignored, and the answer is still TRUE.
        set_attributes(item, SHORT1FROMMP(mp2) & ITEM_ATTRIBUTES, SHORT2FROMMP(mp2));
        return TRUE;
    }
    case MM_QUERYITEMATTR: {
        const QAction* item = item_of(hwnd, mp1);
        // An unknown item answers 0, just like an item with none of the requested attributes set.
        return item != nullptr ? attributes_of(item) & SHORT1FROMMP(mp2) : 0;
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

ActionBar* build_action_bar(const MENU_TEMPLATE& menu, QWidget* parent, std::function<void(USHORT)> chosen)
{
    auto* bar = new ActionBar(parent);
    for (std::size_t i = 0; i < menu.count; ++i)
        add_item(bar, menu.items[i], chosen, [bar](QAction* a) { bar->add_entry(a); });
    return bar;
}

HWND create_menu_window(HWND frame, ActionBar* bar)
{
    Window menu;
    menu.kind = WindowKind::menu;
    menu.proc = menu_proc;
    menu.parent = frame;
    menu.owner = frame;
    menu.id = FID_MENU;
    menu.widget = bar;
    return add_window(std::move(menu));
}

// Searches depth first, so with duplicate identifiers an item in an earlier pull-down wins over a
// later entry of the same level.
QAction* find_menu_item(const QList<QAction*>& entries, USHORT id, bool include_submenus)
{
    for (QAction* a : entries) {
        // Without the isValid test, an action with no data would read as 0 and match identifier 0.
        if (!a->isSeparator() && a->data().isValid() && a->data().toUInt() == id)
            return a;
        if (include_submenus && a->menu() != nullptr) {
            if (QAction* found = find_menu_item(a->menu()->actions(), id, true))
                return found;
        }
    }
    return nullptr;
}

}  // namespace pm_host
