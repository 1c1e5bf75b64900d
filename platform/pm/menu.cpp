#include "platform/pm/menu.h"

#include <QMenu>

#include "platform/pm/mnemonic_text.h"

namespace pm_host {
namespace {

void add_items(QMenu* menu, const MENU_TEMPLATE& items, const std::function<void(USHORT)>& chosen);

QAction* make_command(QWidget* owner, const MENUITEM_TEMPLATE& item,
                      const std::function<void(USHORT)>& chosen)
{
    auto* action = new QAction(qt_mnemonic_text(item.text), owner);
    action->setData(item.id);
    action->setEnabled((item.attribute & MIA_DISABLED) == 0);
    if (item.attribute & MIA_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    const USHORT id = item.id;
    QObject::connect(action, &QAction::triggered, owner, [chosen, id] { chosen(id); });
    return action;
}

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

}  // namespace

ActionBar* build_action_bar(const MENU_TEMPLATE& menu, QWidget* parent, std::function<void(USHORT)> chosen)
{
    auto* bar = new ActionBar(parent);
    for (std::size_t i = 0; i < menu.count; ++i)
        add_item(bar, menu.items[i], chosen, [bar](QAction* a) { bar->add_entry(a); });
    return bar;
}

}  // namespace pm_host
