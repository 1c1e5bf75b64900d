// The action bar: the "~Options" pull-down with the commands, and "~About".
// The key hints after "\t" are text only; the window procedure handles keys.
#include <iterator>

#include "ui/command_ids.h"
#include "ui/resources/program_resources.h"

namespace {

constexpr USHORT COMMAND = MIS_TEXT;
constexpr USHORT PULL_DOWN = MIS_SUBMENU | MIS_TEXT;
constexpr USHORT NO_ATTRIBUTE = 0;

constexpr MENUITEM_TEMPLATE separator{MIS_SEPARATOR, MIA_DISABLED, MENU_SEPARATOR_ID, nullptr, {}};

constexpr MENUITEM_TEMPLATE options_items[] = {
    {COMMAND, NO_ATTRIBUTE, ID_SNAP, "~Snap 1:1\tF1", {}},
    separator,
    {COMMAND, NO_ATTRIBUTE, ID_IMAGE_SETTINGS, "~image settings\tF2", {}},
    separator,
    {COMMAND, NO_ATTRIBUTE, ID_EDIT_CONFIG, "~qcam settings\tF4", {}},
    separator,
    {COMMAND, NO_ATTRIBUTE, ID_TAKE_PICTURE, "~TakeAPic\tF5", {}},
    separator,
    {COMMAND, NO_ATTRIBUTE, ID_SEQUENCE, "~start/stop sequence\tF6", {}},
    separator,
    {COMMAND, NO_ATTRIBUTE, ID_AUTOMATIC, "~automatic\tF7", {}},
    separator,
    {COMMAND, NO_ATTRIBUTE, ID_VIDEO, "~Video\tF8", {}},
    separator,
    {COMMAND, NO_ATTRIBUTE, ID_EXIT, "E~xit\tF3", {}},
};

// "~About" is a pull-down entry whose pull-down is empty: choosing it
// delivers ID_ABOUT.
constexpr MENUITEM_TEMPLATE action_bar[] = {
    {PULL_DOWN, NO_ATTRIBUTE, ID_OPTIONS, "~Options", {options_items, std::size(options_items)}},
    {PULL_DOWN, NO_ATTRIBUTE, ID_ABOUT, "~About", {nullptr, 0}},
};

}  // namespace

const MENU_TEMPLATE main_menu{action_bar, std::size(action_bar)};
