/*
 * Checks how Qt key events become WM_CHAR messages, at two levels. The parameterised cases hand a
 * QKeyEvent straight to pm_host::char_message and compare the packed fields, so they need no
 * window. The window tests send keys to a frame or client, pump the queue and read what the window
 * procedure recorded in the shared seen() list. That list accumulates, so the loops over several
 * keys clear it before each one.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "platform/pm/keyboard.h"
#include "pm_test_support.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using pm_testing::seen;

// The repeat count sits in the third byte of mp1, above the 16 flag bits; the mask cuts off the
// flags below and the byte above. A count of one therefore reads 0x00010000.
constexpr ULONG REPEAT_COUNT_MASK = 0x00FF0000;
constexpr ULONG REPEAT_COUNT_ONE = 0x00010000;
// Only these flags are compared. A bit outside the set cannot fail a case, while an unexpected one
// inside it does.
constexpr USHORT ALL_KEY_FLAGS = KC_CHAR | KC_VIRTUALKEY | KC_SHIFT | KC_CTRL | KC_ALT | KC_KEYUP | KC_PREVDOWN;

// One row: the fields up to auto_repeat build the Qt event, the rest are the expected result. When
// delivered is false the last three are not compared, so their zeros are filler.
struct KeyCase {
    const char* name;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    bool auto_repeat;
    bool delivered;
    USHORT flags;
    USHORT vk;
    USHORT character;
};

class CharMessages : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CharMessages, CarryFlagsKeyAndCharacter)
{
    const KeyCase c = GetParam();
    const QKeyEvent event(c.type, c.key, c.modifiers, QString::fromLatin1(c.text), c.auto_repeat);
    const pm_host::CharMessage m = pm_host::char_message(event);
    // Asserted, not expected: without agreement on delivery the fields below mean nothing.
    ASSERT_EQ(m.deliver, c.delivered);
    if (!c.delivered)
        return;
    EXPECT_EQ(SHORT1FROMMP(m.mp1) & ALL_KEY_FLAGS, c.flags);
    EXPECT_EQ(LONGFROMMP(m.mp1) & REPEAT_COUNT_MASK, REPEAT_COUNT_ONE);
    // mp2 holds the virtual key in its high word and the character in its low word; the plain
    // letter gives 0 and 'a'.
    EXPECT_EQ(SHORT2FROMMP(m.mp2), c.vk);
    EXPECT_EQ(SHORT1FROMMP(m.mp2), c.character);
}

constexpr auto PRESS = QEvent::KeyPress;
constexpr auto RELEASE = QEvent::KeyRelease;
constexpr auto NONE = Qt::NoModifier;

// The rows pin down which parts a key fills. A letter has a character and no virtual key, space
// has both, and Escape, Enter and Tab have only the virtual key although Qt supplies text for
// them. Ctrl+C carries KC_CTRL alone, without its control character. A repeated press adds
// KC_PREVDOWN, and an auto-repeat release gives no message.
INSTANTIATE_TEST_SUITE_P(
    Keys, CharMessages,
    ::testing::Values(
        KeyCase{"f1_down", PRESS, Qt::Key_F1, NONE, "", false, true, KC_VIRTUALKEY, VK_F1, 0},
        KeyCase{"f7_up", RELEASE, Qt::Key_F7, NONE, "", false, true, KC_VIRTUALKEY | KC_KEYUP | KC_PREVDOWN,
                VK_F7, 0},
        KeyCase{"f6_repeated", PRESS, Qt::Key_F6, NONE, "", true, true, KC_VIRTUALKEY | KC_PREVDOWN, VK_F6, 0},
        KeyCase{"synthetic_release", RELEASE, Qt::Key_F6, NONE, "", true, false, 0, 0, 0},
        KeyCase{"f12", PRESS, Qt::Key_F12, NONE, "", false, true, KC_VIRTUALKEY, VK_F12, 0},
        KeyCase{"letter", PRESS, Qt::Key_A, NONE, "a", false, true, KC_CHAR, 0, 'a'},
        KeyCase{"shifted_letter", PRESS, Qt::Key_A, Qt::ShiftModifier, "A", false, true, KC_CHAR | KC_SHIFT, 0,
                'A'},
        KeyCase{"space", PRESS, Qt::Key_Space, NONE, " ", false, true, KC_VIRTUALKEY | KC_CHAR, VK_SPACE, ' '},
        KeyCase{"escape", PRESS, Qt::Key_Escape, NONE, "\x1b", false, true, KC_VIRTUALKEY, VK_ESC, 0},
        KeyCase{"enter", PRESS, Qt::Key_Return, NONE, "\r", false, true, KC_VIRTUALKEY, VK_NEWLINE, 0},
        KeyCase{"keypad_enter", PRESS, Qt::Key_Enter, Qt::KeypadModifier, "\r", false, true, KC_VIRTUALKEY,
                VK_ENTER, 0},
        KeyCase{"tab", PRESS, Qt::Key_Tab, NONE, "\t", false, true, KC_VIRTUALKEY, VK_TAB, 0},
        KeyCase{"left", PRESS, Qt::Key_Left, NONE, "", false, true, KC_VIRTUALKEY, VK_LEFT, 0},
        KeyCase{"down", PRESS, Qt::Key_Down, NONE, "", false, true, KC_VIRTUALKEY, VK_DOWN, 0},
        KeyCase{"control_c", PRESS, Qt::Key_C, Qt::ControlModifier, "\x03", false, true, KC_CTRL, 0, 0},
        // The window system reports the state before the press; Qt adds
        // the key's own modifier.
        KeyCase{"alt_key", PRESS, Qt::Key_Alt, NONE, "", false, true, KC_VIRTUALKEY | KC_ALT, VK_ALT, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class KeysInTheWindow : public pm_testing::WindowTest {};

std::vector<pm_testing::Seen> chars()
{
    return seen(WM_CHAR);
}

TEST_F(KeysInTheWindow, FunctionKeysReachTheClientDownAndUp)
{
    const auto w = make_window();
    const std::pair<int, USHORT> keys[] = {{Qt::Key_F1, VK_F1}, {Qt::Key_F2, VK_F2}, {Qt::Key_F3, VK_F3},
                                           {Qt::Key_F4, VK_F4}, {Qt::Key_F5, VK_F5}, {Qt::Key_F6, VK_F6},
                                           {Qt::Key_F7, VK_F7}};
    for (const auto& [key, vk] : keys) {
        // Without this the size check would hold for F1 only; F2 would already find four messages.
        seen().clear();
        pm_test::press_key(w.frame, key);
        pm_testing::pump();
        const auto got = chars();
        ASSERT_EQ(got.size(), 2u) << vk;
        // The key is pressed on the frame, yet the message must arrive at the client.
        EXPECT_EQ(got[0].hwnd, w.client);
        EXPECT_EQ(SHORT2FROMMP(got[0].mp2), vk);
        EXPECT_EQ(SHORT1FROMMP(got[0].mp1) & KC_KEYUP, 0);
        EXPECT_EQ(SHORT2FROMMP(got[1].mp2), vk);
        EXPECT_NE(SHORT1FROMMP(got[1].mp1) & KC_KEYUP, 0);
    }
}

TEST_F(KeysInTheWindow, HeldKeyRepeatsWithPrevDownAndOnlyTheRealReleaseIsAKeyUp)
{
    const auto w = make_window();
    pm_test::press_key(w.frame, Qt::Key_F6, true);
    pm_test::press_key(w.frame, Qt::Key_F6, true);
    pm_test::release_key(w.frame, Qt::Key_F6);
    pm_testing::pump();
    const auto got = chars();
    // Two repeats and one release make exactly three messages. A key-up slipped in between the
    // repeats would raise the count and stop the test before the indexed checks.
    ASSERT_EQ(got.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(SHORT1FROMMP(got[i].mp1) & KC_PREVDOWN, 0);
        EXPECT_EQ(SHORT1FROMMP(got[i].mp1) & KC_KEYUP, 0);
    }
    EXPECT_NE(SHORT1FROMMP(got[2].mp1) & KC_KEYUP, 0);
}

// Qt's own handling (shortcuts, focus moves) sees the keys first on the
// real path; none of it may keep them from the window.
TEST_F(KeysInTheWindow, KeysQtWouldTakeStillReachTheClient)
{
    const auto w = make_window();
    auto* client = static_cast<QWidget*>(pm_test::widget_of(w.client));
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_F10, Qt::Key_F1, Qt::Key_Escape}) {
        seen().clear();
        QTest::keyClick(client, key);
        pm_testing::pump();
        // A click is a press and a release, so a key that Qt kept for itself would show as fewer
        // than two.
        EXPECT_EQ(chars().size(), 2u) << key;
    }
    EXPECT_TRUE(seen(WM_COMMAND).empty());
}

}  // namespace
