// Test hooks of the PM stand-in: act on windows and dialogs as a user would
// and read back what the user sees. For tests and benchmarks: a library of
// their own (pm_test_hooks) that the program never links.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pm/pmwin.h"

namespace pm_test {

// ---- Message boxes -------------------------------------------------------
struct MessageBoxRecord { std::string text, caption; ULONG style; };
// While on, WinMessageBox records the box and answers MBID_OK at once.
void answer_message_boxes(bool on);
std::vector<MessageBoxRecord> message_boxes();
void clear_message_boxes();

// ---- Dialogs ---------------------------------------------------------------
// Called inside WinDlgBox's modal loop, right after WM_INITDLG; the test acts
// on the dialog there. An empty function removes the hook.
void on_dialog_open(std::function<void(HWND dialog, ULONG dialog_id)> hook);
// Controls of an open dialog, by identifier.
int slider_position(HWND dialog, ULONG id);
// Drags the arm to position (SLN_SLIDERTRACK notifications) and releases it
// there (SLN_CHANGE with the position in mp2).
void drag_slider(HWND dialog, ULONG id, int position);
void press_slider_key(HWND dialog, ULONG id, int key);  // Qt key code
void click_button(HWND dialog, ULONG id);
bool button_checked(HWND dialog, ULONG id);
void set_spin_text(HWND dialog, ULONG id, const std::string& text);
std::string spin_text(HWND dialog, ULONG id);
// Moves the input focus away from the control (a spin button then notifies 2).
void leave_control(HWND dialog, ULONG id);
std::string control_text(HWND dialog, ULONG id);
// Geometry of a control in pixels, relative to the dialog's client area,
// origin top-left.
struct Rect { int x, y, width, height; };
Rect control_rect(HWND dialog, ULONG id);
// Identifiers of the controls in tab order.
std::vector<ULONG> tab_order(HWND dialog);
std::string dialog_title(HWND dialog);
void close_dialog(HWND dialog);  // as the system menu's close

// ---- Windows -----------------------------------------------------------------
std::string window_text(HWND hwnd);
// Delivers a key press (and release unless held) to the window as the user's
// keyboard would. Qt key code; auto_repeat marks a repeated key-down.
void press_key(HWND hwnd, int qt_key, bool auto_repeat = false);
void release_key(HWND hwnd, int qt_key);
// Chooses the menu item with this command identifier.
void choose_menu_item(HWND frame, USHORT id);
// Menu texts as shown, "~" and "\t" kept, in menu order (for tests of the menu).
std::vector<std::string> menu_texts(HWND frame);
// As the window manager's close button.
void close_window(HWND frame);
// Client area size in pixels.
struct Size { int width, height; };
Size client_size(HWND frame);
// Runs queued host events without waiting (does not dispatch PM messages).
void process_host_events();
// Visible-region notification waits for a window to settle before it
// posts WM_VRNENABLED; this posts the waiting ones now.
void settle_visible_regions();
// The underlying QWidget of a window (void* to keep Qt out of this header).
void* widget_of(HWND hwnd);

}  // namespace pm_test
