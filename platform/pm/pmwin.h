// The Presentation Manager window-manager calls (Win*) and region calls
// (Gpi*) that the program makes, with PM's names, argument order, results and
// message semantics. Implemented on Qt 6 Widgets in this folder.
#pragma once

#include <cstdint>

#include "platform/base/os2def.h"

// ---- Handles and message parameters (pointer-sized) --------------------------

using HAB = LHANDLE;
using HMQ = LHANDLE;
using HWND = LHANDLE;
using HPS = LHANDLE;
using HRGN = LHANDLE;
using HMODULE = LHANDLE;
using MPARAM = std::uintptr_t;
using MRESULT = std::uintptr_t;
using PHWND = HWND*;

constexpr LHANDLE NULLHANDLE = 0;
constexpr HWND HWND_DESKTOP = 1;
constexpr HWND HWND_TOP = 3;

using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

// Packing and unpacking of message parameters.
constexpr MPARAM MPVOID = 0;
constexpr MPARAM MPFROMLONG(ULONG l) { return static_cast<MPARAM>(l); }
constexpr MPARAM MPFROMSHORT(USHORT s) { return static_cast<MPARAM>(s); }
constexpr MPARAM MPFROM2SHORT(USHORT lo, USHORT hi)
{
    return static_cast<MPARAM>(static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16));
}
inline MPARAM MPFROMP(const void* p) { return reinterpret_cast<MPARAM>(p); }
constexpr USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(mp & 0xFFFF); }
constexpr USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>((mp >> 16) & 0xFFFF); }
constexpr ULONG LONGFROMMP(MPARAM mp) { return static_cast<ULONG>(mp); }
inline void* PVOIDFROMMP(MPARAM mp) { return reinterpret_cast<void*>(mp); }
constexpr MRESULT MRFROMLONG(ULONG l) { return static_cast<MRESULT>(l); }

// ---- Geometry ---------------------------------------------------------------

struct POINTL {
    LONG x;
    LONG y;
};
using PPOINTL = POINTL*;

// PM rectangles: lower-left origin, y grows upwards; right and top exclusive.
struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};
using PRECTL = RECTL*;

struct SWP {
    ULONG fl;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
};
using PSWP = SWP*;

constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_ACTIVATE = 0x0080;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_MAXIMIZE = 0x0800;
constexpr ULONG SWP_RESTORE = 0x1000;

// ---- Messages ---------------------------------------------------------------

struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
    ULONG reserved;
};
using PQMSG = QMSG*;

constexpr ULONG WM_NULL = 0x0000;
constexpr ULONG WM_CREATE = 0x0001;
constexpr ULONG WM_DESTROY = 0x0002;
constexpr ULONG WM_ENABLE = 0x0004;
constexpr ULONG WM_SHOW = 0x0005;
constexpr ULONG WM_MOVE = 0x0006;
constexpr ULONG WM_SIZE = 0x0007;
constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;
constexpr ULONG WM_CALCVALIDRECTS = 0x0009;
constexpr ULONG WM_SETWINDOWPARAMS = 0x000A;
constexpr ULONG WM_ACTIVATE = 0x000D;
constexpr ULONG WM_SETFOCUS = 0x000F;
constexpr ULONG WM_COMMAND = 0x0020;
constexpr ULONG WM_SYSCOMMAND = 0x0021;
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002A;
constexpr ULONG WM_CONTROL = 0x0030;
constexpr ULONG WM_INITDLG = 0x003B;
constexpr ULONG WM_CHAR = 0x007A;
constexpr ULONG WM_REALIZEPALETTE = 0x0078;
constexpr ULONG WM_VRNDISABLED = 0x007E;
constexpr ULONG WM_VRNENABLED = 0x007F;
constexpr ULONG WM_USER = 0x1000;

// Sources of WM_COMMAND (high word of mp2).
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_MENU = 2;
constexpr USHORT CMDSRC_ACCELERATOR = 3;
constexpr USHORT CMDSRC_OTHER = 0;

// WM_CHAR: mp1 low 16 bits are KC_* flags, mp1 bits 16..23 the repeat count,
// bits 24..31 the scan code; mp2 low 16 bits the character, high 16 bits the
// virtual key.
constexpr USHORT KC_CHAR = 0x0001;
constexpr USHORT KC_VIRTUALKEY = 0x0002;
constexpr USHORT KC_SCANCODE = 0x0004;
constexpr USHORT KC_SHIFT = 0x0008;
constexpr USHORT KC_CTRL = 0x0010;
constexpr USHORT KC_ALT = 0x0020;
constexpr USHORT KC_KEYUP = 0x0040;
constexpr USHORT KC_PREVDOWN = 0x0080;  // set on auto-repeated key-downs
constexpr USHORT KC_LONEKEY = 0x0100;

constexpr USHORT VK_BUTTON1 = 0x01;
constexpr USHORT VK_BACKSPACE = 0x05;
constexpr USHORT VK_TAB = 0x06;
constexpr USHORT VK_NEWLINE = 0x08;
constexpr USHORT VK_SHIFT = 0x09;
constexpr USHORT VK_CTRL = 0x0A;
constexpr USHORT VK_ALT = 0x0B;
constexpr USHORT VK_ESC = 0x0F;
constexpr USHORT VK_SPACE = 0x10;
constexpr USHORT VK_PAGEUP = 0x11;
constexpr USHORT VK_PAGEDOWN = 0x12;
constexpr USHORT VK_END = 0x13;
constexpr USHORT VK_HOME = 0x14;
constexpr USHORT VK_LEFT = 0x15;
constexpr USHORT VK_UP = 0x16;
constexpr USHORT VK_RIGHT = 0x17;
constexpr USHORT VK_DOWN = 0x18;
constexpr USHORT VK_INSERT = 0x1A;
constexpr USHORT VK_DELETE = 0x1B;
constexpr USHORT VK_ENTER = 0x1E;
constexpr USHORT VK_F1 = 0x20;
constexpr USHORT VK_F2 = 0x21;
constexpr USHORT VK_F3 = 0x22;
constexpr USHORT VK_F4 = 0x23;
constexpr USHORT VK_F5 = 0x24;
constexpr USHORT VK_F6 = 0x25;
constexpr USHORT VK_F7 = 0x26;
constexpr USHORT VK_F8 = 0x27;
constexpr USHORT VK_F9 = 0x28;
constexpr USHORT VK_F10 = 0x29;
constexpr USHORT VK_F11 = 0x2A;
constexpr USHORT VK_F12 = 0x2B;

// ---- Anchor block, message queue, message loop -------------------------------

// Creates the application (QApplication) on first use.
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
// cmsg 0: default size.
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);

// Safe from any thread; wakes a WinGetMsg waiting on the window's thread.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Calls the window procedure at once (same thread as the window only).
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Waits for the next message for the caller's queue, handling host events
// meanwhile. FALSE when the message is WM_QUIT. hwndFilter 0 and range 0, 0:
// every message.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
constexpr ULONG PM_NOREMOVE = 0;
constexpr ULONG PM_REMOVE = 1;
// Takes (PM_REMOVE) or looks at the next queued message without waiting;
// FALSE when there is none.
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast,
                ULONG fl);

// ---- Window classes and windows ----------------------------------------------

constexpr ULONG CS_MOVENOTIFY = 0x00000001;
constexpr ULONG CS_SIZEREDRAW = 0x00000004;

constexpr ULONG WS_VISIBLE = 0x80000000;
constexpr ULONG WS_DISABLED = 0x40000000;
constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG WS_PARENTCLIP = 0x08000000;
constexpr ULONG WS_SAVEBITS = 0x04000000;
constexpr ULONG WS_SYNCPAINT = 0x02000000;
constexpr ULONG WS_MINIMIZED = 0x01000000;
constexpr ULONG WS_MAXIMIZED = 0x00800000;
constexpr ULONG WS_GROUP = 0x00010000;
constexpr ULONG WS_TABSTOP = 0x00020000;

// Frame creation flags.
constexpr ULONG FCF_TITLEBAR = 0x00000001;
constexpr ULONG FCF_SYSMENU = 0x00000002;
constexpr ULONG FCF_MENU = 0x00000004;
constexpr ULONG FCF_SIZEBORDER = 0x00000008;
constexpr ULONG FCF_MINBUTTON = 0x00000010;
constexpr ULONG FCF_MAXBUTTON = 0x00000020;
constexpr ULONG FCF_MINMAX = 0x00000030;
constexpr ULONG FCF_VERTSCROLL = 0x00000040;
constexpr ULONG FCF_HORZSCROLL = 0x00000080;
constexpr ULONG FCF_DLGBORDER = 0x00000100;
constexpr ULONG FCF_BORDER = 0x00000200;
constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
constexpr ULONG FCF_TASKLIST = 0x00000800;
constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
constexpr ULONG FCF_NOMOVEWITHOWNER = 0x00002000;
constexpr ULONG FCF_ICON = 0x00004000;
constexpr ULONG FCF_ACCELTABLE = 0x00008000;

// Frame style.
constexpr ULONG FS_DLGBORDER = 0x00000004;
constexpr ULONG FS_BORDER = 0x00000008;
constexpr ULONG FS_SIZEBORDER = 0x00000020;

// cbWindowData: bytes of window words; every word is pointer-sized here.
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc,
                      ULONG flStyle, ULONG cbWindowData);
// Creates a frame (title, menu and icon from resource idResources of the
// program) with a client of the registered class pszClientClass. The client
// procedure receives WM_CREATE and the other creation messages before this
// returns, while its window word 0 still reads 0. The frame passes
// WM_COMMAND on to its client.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags,
                        PCSZ pszClientClass, PCSZ pszTitle, ULONG styleClient,
                        HMODULE hmod, ULONG idResources, PHWND phwndClient);
BOOL WinDestroyWindow(HWND hwnd);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Window words, each pointer-sized; index is a byte offset (0, 4, 8, ...).
BOOL WinSetWindowULong(HWND hwnd, LONG index, std::uintptr_t ul);
std::uintptr_t WinQueryWindowULong(HWND hwnd, LONG index);

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);

// A disabled window (WS_DISABLED) takes no keyboard or mouse input, nor do
// the windows inside it. The window is sent WM_ENABLE when its state changes.
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);

// ---- Window positions and system values --------------------------------------

// Position (x, y) of the lower-left corner in the parent's coordinates
// (the screen for a frame, with y counted upwards from the bottom).
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y,
                     LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);

constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;
constexpr LONG SV_CXSIZEBORDER = 4;
constexpr LONG SV_CYSIZEBORDER = 5;
constexpr LONG SV_CYTITLEBAR = 30;
constexpr LONG SV_CYMENU = 31;

// The frame's real border, title and menu sizes, as our frame lays them out.
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);

// ---- Visible regions, presentation spaces, regions ---------------------------

// While on, moves, resizes, hiding and covering send WM_VRNDISABLED and then,
// once the window has settled, WM_VRNENABLED to the window.
BOOL WinSetVisibleRegionNotify(HWND hwnd, BOOL fEnable);

constexpr LONG RGN_ERROR = 0;
constexpr LONG RGN_NULL = 1;
constexpr LONG RGN_RECT = 2;
constexpr LONG RGN_COMPLEX = 3;

// The window's visible region, in window coordinates, into hrgn.
LONG WinQueryVisibleRegion(HWND hwnd, HRGN hrgn);
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);

constexpr ULONG RECTDIR_LFRT_TOPBOT = 1;
constexpr ULONG RECTDIR_RTLF_TOPBOT = 2;
constexpr ULONG RECTDIR_LFRT_BOTTOP = 3;
constexpr ULONG RECTDIR_RTLF_BOTTOP = 4;

struct RGNRECT {
    ULONG ircStart;     // 0: from the first rectangle
    ULONG crc;          // room in the array
    ULONG crcReturned;  // rectangles delivered
    ULONG ulDirection;  // RECTDIR_*
};
using PRGNRECT = RGNRECT*;

HRGN GpiCreateRegion(HPS hps, LONG lCount, PRECTL arclRectangles);
// prclBound 0: the whole region.
BOOL GpiQueryRegionRects(HPS hps, HRGN hrgn, PRECTL prclBound,
                         PRGNRECT prgnrcControl, PRECTL prclRect);
BOOL GpiDestroyRegion(HPS hps, HRGN hrgn);

// ---- Menus -----------------------------------------------------------------------

// The frame's menu (FCF_MENU) is a window of its own, found by this identifier.
constexpr ULONG FID_MENU = 0x8005;

// Item attributes, also those a menu template gives its items.
constexpr USHORT MIA_CHECKED = 0x2000;
constexpr USHORT MIA_DISABLED = 0x4000;

// Sets item attributes: mp1 = MPFROM2SHORT(item id, TRUE to look in the
// pull-downs too),
// mp2 = MPFROM2SHORT(attributes to change, their new values); the result is
// TRUE when the item was found.
constexpr ULONG MM_SETITEMATTR = 0x0192;
// Reads them: mp1 as for MM_SETITEMATTR, mp2 = the attributes asked for; the result is
// those of them that are set (0 for an unknown item).
constexpr ULONG MM_QUERYITEMATTR = 0x0193;

// ---- Dialogs ------------------------------------------------------------------

constexpr ULONG DID_OK = 1;
constexpr ULONG DID_CANCEL = 2;
constexpr ULONG DID_ERROR = 0xFFFF;

// Builds the dialog idDlg from the program's resources, sends it WM_INITDLG
// (mp2 = pCreateParams) and runs it modally: messages of other windows keep
// being dispatched. Returns the value given to WinDismissDlg.
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc,
                HMODULE hmod, ULONG idDlg, PVOID pCreateParams);
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
// Default dialog processing: WM_COMMAND dismisses the dialog with the
// command value as the result; WM_CLOSE dismisses with DID_CANCEL.
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
// Reads the control's text as a number; FALSE when it is not one (unsigned
// 16-bit unless fSigned).
BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT pResult, BOOL fSigned);
BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned);

// ---- Controls: classes, styles, messages, notifications ------------------------

enum class WC_CLASS : ULONG {
    FRAME = 1,
    STATIC = 5,
    BUTTON = 3,
    SLIDER = 38,
    SPINBUTTON = 32,
};
constexpr WC_CLASS WC_FRAME = WC_CLASS::FRAME;
constexpr WC_CLASS WC_STATIC = WC_CLASS::STATIC;
constexpr WC_CLASS WC_BUTTON = WC_CLASS::BUTTON;
constexpr WC_CLASS WC_SLIDER = WC_CLASS::SLIDER;
constexpr WC_CLASS WC_SPINBUTTON = WC_CLASS::SPINBUTTON;

// Static control styles.
constexpr ULONG SS_TEXT = 0x0001;
constexpr ULONG SS_GROUPBOX = 0x0002;
constexpr ULONG SS_FGNDFRAME = 0x000A;
constexpr ULONG DT_LEFT = 0x0000;
constexpr ULONG DT_TOP = 0x0000;

// Button styles and messages.
constexpr ULONG BS_PUSHBUTTON = 0;
constexpr ULONG BS_CHECKBOX = 1;
constexpr ULONG BS_AUTOCHECKBOX = 2;
constexpr ULONG BS_RADIOBUTTON = 3;
constexpr ULONG BS_AUTORADIOBUTTON = 4;
constexpr ULONG BS_DEFAULT = 0x0400;
constexpr ULONG BM_CLICK = 0x0120;
constexpr ULONG BM_QUERYCHECKINDEX = 0x0121;
constexpr ULONG BM_QUERYHILITE = 0x0122;
constexpr ULONG BM_SETHILITE = 0x0123;
constexpr ULONG BM_QUERYCHECK = 0x0124;  // result: 1 checked, 0 not
constexpr ULONG BM_SETCHECK = 0x0125;    // mp1: MPFROMSHORT(1) check, 0 uncheck
constexpr ULONG BN_CLICKED = 1;

// Slider styles, control data, messages and notifications.
constexpr ULONG SLS_HORIZONTAL = 0x0000;
constexpr ULONG SLS_CENTER = 0x0000;
constexpr ULONG SLS_HOMELEFT = 0x0000;
constexpr ULONG SLS_PRIMARYSCALE1 = 0x0000;
constexpr ULONG SLS_SNAPTOINCREMENT = 0x0008;
constexpr ULONG SLS_RIBBONSTRIP = 0x0200;

struct SLDCDATA {
    ULONG cbSize;
    USHORT usScale1Increments;  // positions 0 .. increments - 1
    USHORT usScale1Spacing;
    USHORT usScale2Increments;
    USHORT usScale2Spacing;
};

constexpr ULONG SLM_QUERYSLIDERINFO = 0x0369;
constexpr ULONG SLM_SETSLIDERINFO = 0x036A;
// mp1 = MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), mp2 = position.
constexpr USHORT SMA_SLIDERARMPOSITION = 0x0001;
constexpr USHORT SMA_RANGEVALUE = 0x0000;
constexpr USHORT SMA_INCREMENTVALUE = 0x0001;
constexpr USHORT SLN_CHANGE = 1;        // the arm came to rest; mp2: position
constexpr USHORT SLN_SLIDERTRACK = 2;   // the arm is being dragged; mp2: position

// Spin button styles, messages and notifications.
constexpr ULONG SPBS_MASTER = 0x0001;
constexpr ULONG SPBS_NUMERICONLY = 0x0004;
constexpr ULONG SPBM_SETLIMITS = 0x0207;   // mp1: upper, mp2: lower
constexpr ULONG SPBM_SETCURRENTVALUE = 0x0208;
constexpr ULONG SPBM_QUERYVALUE = 0x0209;  // mp1: PLONG (or 0), mp2: MPFROM2SHORT(cchBuf, flags)
constexpr USHORT SPBQ_UPDATEIFVALID = 0;
constexpr USHORT SPBQ_ALWAYSUPDATE = 1;
constexpr USHORT SPBQ_DONOTUPDATE = 3;
constexpr USHORT SPBN_UPARROW = 0x20A;
constexpr USHORT SPBN_DOWNARROW = 0x20B;
constexpr USHORT SPBN_SETFOCUS = 0x20C;
constexpr USHORT SPBN_KILLFOCUS = 2;  // the entry field lost the input focus
constexpr USHORT SPBN_CHANGE = 0x20D;

// ---- Message boxes -------------------------------------------------------------

constexpr ULONG MB_OK = 0x0000;
constexpr ULONG MB_OKCANCEL = 0x0001;
constexpr ULONG MB_ICONQUESTION = 0x0010;
constexpr ULONG MB_ICONEXCLAMATION = 0x0020;
constexpr ULONG MB_INFORMATION = 0x0030;
constexpr ULONG MB_ICONHAND = 0x0040;
constexpr ULONG MB_ERROR = 0x0040;
constexpr ULONG MB_APPLMODAL = 0x0000;
constexpr ULONG MB_SYSTEMMODAL = 0x1000;
constexpr ULONG MB_MOVEABLE = 0x4000;
constexpr ULONG MBID_OK = 1;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_ERROR = 0xFFFF;

// Modal; returns the MBID_* of the button pressed.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                    ULONG idWindow, ULONG flStyle);
