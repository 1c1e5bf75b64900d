// Identifiers of the display: the menu commands (shared with the capture
// layer, which posts ID_SET_TITLE), the resources, the dialogs and their
// controls.
#pragma once

#include "core/command_ids.h"

// Menu and icon of the main window.
constexpr unsigned short RESOURCE_ID_MAIN = 256;

// Dialog templates.
constexpr unsigned short DLG_IMAGE_SETTINGS = 299;
constexpr unsigned short DLG_INFO = 888;
constexpr unsigned short DLG_AUTOMATIC = 1100;

// Image settings dialog.
constexpr unsigned short CTL_BRIGHTNESS = 301;
constexpr unsigned short CTL_CONTRAST = 302;
constexpr unsigned short CTL_WHITEBAL = 303;
constexpr unsigned short CTL_SETTINGS_OK = 310;
constexpr unsigned short CTL_TAKE_A_PIC = 311;
constexpr unsigned short TXT_BRIGHTNESS = 102;
constexpr unsigned short TXT_CONTRAST = 103;
constexpr unsigned short TXT_WHITEBAL = 104;

// Info dialog.
constexpr unsigned short CTL_INFO_OK = 889;
constexpr unsigned short TXT_INFO_NAME = 890;
constexpr unsigned short FRM_INFO = 896;

// Automatic dialog. Its labels reuse the identifiers 103 and 104.
constexpr unsigned short CTL_MINUTES = 1101;
constexpr unsigned short CTL_SECONDS = 1108;
constexpr unsigned short CTL_OVERWRITE = 1106;
constexpr unsigned short CTL_RECORD_SEQUENCE = 1107;
constexpr unsigned short CTL_AUTO_OK = 1103;
constexpr unsigned short CTL_AUTO_CANCEL = 1104;
constexpr unsigned short TXT_MINUTES = 103;
constexpr unsigned short TXT_SECONDS = 104;
constexpr unsigned short TXT_TAKING_PICTURES = 1102;
constexpr unsigned short GRP_AUTO_MODE = 1105;

// Separator items of a menu.
constexpr unsigned short MENU_SEPARATOR_ID = 0xFFFF;
