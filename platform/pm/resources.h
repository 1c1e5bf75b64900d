// The program's resources: menus, icons and dialog templates, kept as data
// and found by type and identifier, as PM finds them in the program file.
//
// The program's resource file registers its table once, through a static
// RESOURCE_REGISTRATION; WinCreateStdWindow and WinDlgBox with hmod
// NULLHANDLE look up what has been registered.
#pragma once

#include <cstddef>

#include "platform/pm/pmwin.h"

constexpr ULONG RT_POINTER = 1;
constexpr ULONG RT_MENU = 4;
constexpr ULONG RT_DIALOG = 5;

// ---- Menus ----------------------------------------------------------------
constexpr USHORT MIT_END = 0xFFFF;
constexpr USHORT MIS_TEXT = 0x0001;
constexpr USHORT MIS_SUBMENU = 0x0010;
constexpr USHORT MIS_SEPARATOR = 0x0004;

struct MENUITEM_TEMPLATE;

// A menu or pull-down: its items in order.
struct MENU_TEMPLATE {
    const MENUITEM_TEMPLATE* items;
    std::size_t count;
};

// One item. Texts use "~" before the mnemonic letter and "\t" before the key
// hint, which is shown right-aligned and is not bound to the key.
struct MENUITEM_TEMPLATE {
    USHORT style;      // MIS_*
    USHORT attribute;  // MIA_*
    USHORT id;         // command identifier; 0xFFFF for separators
    PCSZ text;         // 0 for separators
    MENU_TEMPLATE submenu;  // items of the pull-down for MIS_SUBMENU
};

// ---- Icons ----------------------------------------------------------------
// An OS/2 colour icon file image (header "CI"): bitmap-array header, the
// 1-bit AND/XOR mask and the colour bitmap.
struct ICON_TEMPLATE {
    const BYTE* data;
    std::size_t size;
};

// ---- Dialogs --------------------------------------------------------------
// Positions and sizes in dialog units, origin at the lower left of the
// dialog's client area, y growing upwards.
struct DLGITEM_TEMPLATE {
    WC_CLASS control_class;
    USHORT id;
    PCSZ text;   // 0: none
    SHORT x, y, cx, cy;
    ULONG style;              // WS_*, plus the class's own styles
    const SLDCDATA* slider;   // control data of a slider, else 0
};

struct DLG_TEMPLATE {
    USHORT id;
    PCSZ title;
    SHORT x, y, cx, cy;
    ULONG style;         // WS_* and FS_* of the frame
    ULONG frame_flags;   // FCF_TITLEBAR, FCF_SYSMENU
    const DLGITEM_TEMPLATE* items;  // template order is tab order
    std::size_t count;
};

struct RESOURCE_ENTRY {
    ULONG type;  // RT_*
    ULONG id;
    const void* data;  // MENU_TEMPLATE, ICON_TEMPLATE or DLG_TEMPLATE
};

// Registers a resource table of the program file (hmod NULLHANDLE).
struct RESOURCE_REGISTRATION {
    RESOURCE_REGISTRATION(const RESOURCE_ENTRY* entries, std::size_t count);
};

// The resource of this type and id, or 0.
const void* WinQueryResource(HMODULE hmod, ULONG type, ULONG id);
