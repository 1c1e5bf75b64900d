// The program's resources as data: the main menu, the window icon and the
// three dialog templates, registered with the window manager at start.
#pragma once

#include "platform/pm/resources.h"

extern const MENU_TEMPLATE main_menu;
extern const ICON_TEMPLATE main_icon;
extern const DLG_TEMPLATE image_settings_dialog;
extern const DLG_TEMPLATE info_dialog;
extern const DLG_TEMPLATE automatic_dialog;
