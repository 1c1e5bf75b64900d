/*
 * Turns Qt key events into WM_CHAR messages for one target window, after giving the action bar its
 * chance at F10 and a lone Alt. Control enters at eventFilter, which drops keys for a disabled
 * window, asks selects_action_bar, and then posts what char_message builds. The state kept between
 * events is alt_alone_; shortcut, mouse, focus and activation events are watched just to clear it
 * and otherwise go on to Qt.
 */
#include "platform/pm/keyboard.h"

#include <QKeyEvent>

#include "platform/pm/action_bar.h"
#include "platform/pm/window_enable.h"

namespace pm_host {
namespace {

constexpr ULONG REPEAT_COUNT_ONE = 1u << 16;  // bits 16..23 of mp1
constexpr unsigned SCAN_CODE_SHIFT = 24;      // bits 24..31 of mp1
constexpr ULONG SCAN_CODE_MASK = 0xFF;
constexpr char16_t FIRST_PRINTABLE = 0x20;
constexpr char16_t DELETE_CHARACTER = 0x7F;

struct VirtualKey {
    int qt_key;
    USHORT vk;
};

// Qt reports Shift+Tab as Key_Backtab; it maps to VK_TAB too, and the Shift shows in KC_SHIFT.
constexpr VirtualKey VIRTUAL_KEYS[] = {
    {Qt::Key_F1, VK_F1},         {Qt::Key_F2, VK_F2},         {Qt::Key_F3, VK_F3},
    {Qt::Key_F4, VK_F4},         {Qt::Key_F5, VK_F5},         {Qt::Key_F6, VK_F6},
    {Qt::Key_F7, VK_F7},         {Qt::Key_F8, VK_F8},         {Qt::Key_F9, VK_F9},
    {Qt::Key_F10, VK_F10},       {Qt::Key_F11, VK_F11},       {Qt::Key_F12, VK_F12},
    {Qt::Key_Left, VK_LEFT},     {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Up, VK_UP},
    {Qt::Key_Down, VK_DOWN},     {Qt::Key_PageUp, VK_PAGEUP}, {Qt::Key_PageDown, VK_PAGEDOWN},
    {Qt::Key_Home, VK_HOME},     {Qt::Key_End, VK_END},       {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Escape, VK_ESC},    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},   {Qt::Key_Backspace, VK_BACKSPACE},
    {Qt::Key_Return, VK_NEWLINE}, {Qt::Key_Enter, VK_ENTER},  {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Shift, VK_SHIFT},   {Qt::Key_Control, VK_CTRL},  {Qt::Key_Alt, VK_ALT},
};

// Returns 0 for a key outside the table; char_message then leaves KC_VIRTUALKEY unset and the key
// counts by its character alone.
USHORT virtual_key(int qt_key)
{
    for (const VirtualKey& k : VIRTUAL_KEYS) {
        if (k.qt_key == qt_key)
            return k.vk;
    }
    return 0;
}

USHORT modifier_flags(Qt::KeyboardModifiers modifiers)
{
    USHORT flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= KC_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= KC_CTRL;
    if (modifiers & Qt::AltModifier)
        flags |= KC_ALT;
    return flags;
}

}  // namespace

CharMessage char_message(const QKeyEvent& event)
{
    const bool release = event.type() == QEvent::KeyRelease;
    if (release && event.isAutoRepeat())
        return {false, 0, 0};

    USHORT flags = modifier_flags(event.modifiers());
    const USHORT vk = virtual_key(event.key());
    if (vk != 0)
        flags |= KC_VIRTUALKEY;
    USHORT character = 0;
    const QString text = event.text();
    // Qt also gives text for control keys, such as 0x08 for Backspace or 0x01 for Ctrl+A. Those
    // get no KC_CHAR and a character of 0. Just the first UTF-16 unit of the text is passed on.
    if (!text.isEmpty() && text[0].unicode() >= FIRST_PRINTABLE && text[0].unicode() != DELETE_CHARACTER) {
        flags |= KC_CHAR;
        character = text[0].unicode();
    }
    // A key-up and a repeated key-down both come after the key was down.
    if (release)
        flags |= KC_KEYUP | KC_PREVDOWN;
    else if (event.isAutoRepeat())
        flags |= KC_PREVDOWN;
    ULONG mp1 = flags | REPEAT_COUNT_ONE;
    // Cut to 8 bits so that the shifted code stays within bits 24..31: 0x1E becomes 0x1E000000. Qt
    // gives 0 when it knows no scan code, and KC_SCANCODE then stays unset.
    const ULONG scan = event.nativeScanCode() & SCAN_CODE_MASK;
    if (scan != 0)
        mp1 |= KC_SCANCODE | (scan << SCAN_CODE_SHIFT);
    return {true, MPFROMLONG(mp1), MPFROM2SHORT(character, vk)};
}

KeyForwarder::KeyForwarder(HWND target, ActionBar* action_bar, QObject* parent)
    : QObject(parent), target_(target), action_bar_(action_bar)
{
}

bool KeyForwarder::selects_action_bar(const QKeyEvent& key)
{
    const int k = key.key();
    const bool press = key.type() == QEvent::KeyPress;
    // Must be read before alt_alone_ is updated below, since the release itself clears the flag.
    // Alt down, Alt up finds it still set; Alt down, X down, Alt up finds it cleared by the X. A
    // repeated Alt press leaves it as it is.
    const bool lone_alt_released = !press && k == Qt::Key_Alt && alt_alone_;
    if (k != Qt::Key_Alt || !press)
        alt_alone_ = false;
    else if (!key.isAutoRepeat())
        alt_alone_ = (key.modifiers() & ~Qt::AltModifier) == 0;  // not with Shift or Ctrl held
    // Tested after the flag is updated. The QPointer also becomes null once the bar is deleted,
    // and F10 then goes to the window like other keys.
    if (action_bar_ == nullptr)
        return false;
    if (lone_alt_released) {
        action_bar_->select_first_entry();
        return false;  // the release still goes to the window
    }
    // F10 with Shift, Ctrl or Alt is an ordinary key and still gives a WM_CHAR.
    if (k != Qt::Key_F10 || (key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0)
        return false;
    // The release selects nothing but is swallowed as well, so the window never sees a key-up
    // without its key-down.
    if (press)
        action_bar_->select_first_entry();
    return true;
}

bool KeyForwarder::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    case QEvent::ShortcutOverride:
        // Sent before a shortcut is looked for, also for Alt+letter, whose
        // press then never comes.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
            alt_alone_ = false;
        return QObject::eventFilter(watched, event);
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
    case QEvent::FocusIn:
    case QEvent::WindowDeactivate:
    case QEvent::WindowActivate:
        // The focus went and came back meanwhile (Alt+Tab, whose Tab the
        // window manager may take without Qt telling of the loss).
        alt_alone_ = false;
        return QObject::eventFilter(watched, event);
    default:
        return QObject::eventFilter(watched, event);
    }
    // A disabled window (a modal dialog's owner) takes no keys.
    if (!takes_input(target_))
        return true;
    // Just key presses and releases get this far, which the cast relies on. The disabled check
    // comes first, so a disabled window's action bar cannot be selected by key either.
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (selects_action_bar(key))
        return true;
    const CharMessage m = char_message(key);
    // An event that gives no message is still consumed below, so Qt does not act on it.
    if (m.deliver)
        WinPostMsg(target_, WM_CHAR, m.mp1, m.mp2);
    return true;
}

}  // namespace pm_host
