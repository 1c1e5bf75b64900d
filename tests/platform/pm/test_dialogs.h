// Dialog templates for the dialog and control tests, and a way to run one
// with the test acting on it while it is up.
#pragma once

#include <functional>

#include "pm_test_support.h"

namespace pm_testing {

// Dialog TEST_DIALOG: 200 x 100 units at (10, 20), title and system menu.
constexpr ULONG TEST_DIALOG = 900;
constexpr ULONG PLAIN_DIALOG = 901;  // title only, one push button
constexpr ULONG MISSING_DIALOG = 999;

constexpr USHORT SLIDER = 301;          // 255 increments
constexpr USHORT LABEL = 102;           // "brightness"
constexpr USHORT MINUTES = 1101;        // spin buttons
constexpr USHORT SECONDS = 1108;
constexpr USHORT GROUP_BOX = 1105;
constexpr USHORT OVERWRITE = 1106;      // radio buttons, one group
constexpr USHORT SEQUENCE = 1107;
constexpr USHORT OK_BUTTON = 310;
constexpr USHORT LEFT_RADIO = 1201;     // a second group, after the push button
constexpr USHORT RIGHT_RADIO = 1202;
constexpr USHORT FRAME_RECT = 896;
constexpr USHORT CORNER_LABEL = 103;    // top-right corner, no tab stop
constexpr USHORT PLAIN_OK = 889;

// The template of TEST_DIALOG, for tests of its geometry.
struct ItemPlace {
    USHORT id;
    SHORT x, y, cx, cy;
};
const ItemPlace& item_place(USHORT id);
constexpr SHORT TEST_DIALOG_CX = 200;
constexpr SHORT TEST_DIALOG_CY = 100;

// Records like record_proc, then default dialog processing.
MRESULT record_dialog_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Opens the dialog; act runs while it is up. Should act leave it open, a
// posted command DISMISSED_BY_TEST ends it after what act posted.
constexpr USHORT DISMISSED_BY_TEST = 4242;
ULONG run_dialog(ULONG id, const std::function<void(HWND dialog)>& act, HWND owner = NULLHANDLE,
                 PVOID params = nullptr);

}  // namespace pm_testing
