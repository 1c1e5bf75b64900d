// The program's resources as the window manager finds them: the icon's
// layout, the menu as shown and the commands its items deliver, and the
// dialogs' controls in tab order with their texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pm/icon_format.h"
#include "platform/pm/resources.h"
#include "tests/capture/support/capture_viewer.h"
#include "tests/hooks/pm_test_hooks.h"
#include "tests/ui/support/main_window.h"
#include "ui/command_ids.h"
#include "ui/dialog_proc.h"

namespace ui_test {
namespace {

// Checks the program's resources through the window manager: the icon as raw bytes, the menu and
// the dialogs through live windows. The little-endian readers here let the icon test take header
// fields at byte offsets. The menu tests build a frame whose client procedure appends command ids
// to a shared list, which has to be cleared before a test relies on it. The dialog test installs
// an open hook, then runs each dialog modally, so the checks happen inside the hook.
std::uint32_t le32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t le16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

TEST(ResourcesTest, IconIsA32By32ColourIconWithTransparentCorners)
{
    const auto* icon = static_cast<const ICON_TEMPLATE*>(WinQueryResource(NULLHANDLE, RT_POINTER, RESOURCE_ID_MAIN));
    ASSERT_NE(icon, nullptr);
    // 2106 is two 26-byte headers, a 2-entry and a 256-entry palette of 3 bytes each (6 + 768), 64
    // mask rows of 4 bytes (256) and 32 colour rows of 32 bytes (1024).
    ASSERT_EQ(icon->size, 2106u);
    const BYTE* data = icon->data;
    // The mask is 64 rows high because it stacks two 32-row masks; the colour bitmap has the
    // icon's own height.
    const struct { std::size_t header; std::uint32_t bits; std::uint16_t height, bit_count; } parts[] = {
        {ICON_MASK_HEADER_OFFSET, ICON_MASK_BITS_OFFSET, 64, 1},
        {ICON_COLOUR_HEADER_OFFSET, ICON_COLOUR_BITS_OFFSET, 32, 8},
    };
    for (const auto& part : parts) {
        const BYTE* h = data + part.header;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(h), 2), "CI");
        // 26 is the 14-byte file header plus the 12-byte bitmap header that starts at h + 14.
        EXPECT_EQ(le32(h + 2), 26u);
        EXPECT_EQ(le16(h + 6), 16) << "hot spot x";
        EXPECT_EQ(le16(h + 8), 16) << "hot spot y";
        // Bit offsets count from the start of the icon data, not from the header that holds them.
        EXPECT_EQ(le32(h + 10), part.bits);
        EXPECT_EQ(le32(h + 14), 12u);
        EXPECT_EQ(le16(h + 18), 32);
        EXPECT_EQ(le16(h + 20), part.height);
        EXPECT_EQ(le16(h + 22), 1);
        EXPECT_EQ(le16(h + 24), part.bit_count);
    }
    // AND mask rows 32..63, bottom row first: 1 is transparent.
    auto transparent = [&](int x, int y_from_top) {
        // A row of 32 one-bit pixels takes 4 bytes. The top line, y = 0, is row 63 at byte 252; y
        // = 31 is row 32 at byte 128.
        const BYTE* row = data + ICON_MASK_BITS_OFFSET + (32 + 31 - y_from_top) * 4;
        // The leftmost pixel is the high bit: x = 16 reads byte 2 shifted right by 7.
        return (row[x / 8] >> (7 - x % 8)) & 1;
    };
    EXPECT_EQ(transparent(0, 0), 1);
    EXPECT_EQ(transparent(31, 31), 1);
    EXPECT_EQ(transparent(16, 16), 0);
    // Something is drawn in more than one colour.
    const BYTE* colours = data + ICON_COLOUR_BITS_OFFSET;
    // Compares palette indexes at one byte per pixel: byte 528 against byte 644.
    EXPECT_NE(colours[16 * 32 + 16], colours[20 * 32 + 4]);
}

// A frame with the program's menu whose client records the commands.
std::vector<USHORT> chosen;
// Commands stop here, with the id taken from the low word of mp1; everything else needs the
// default handling for the frame to work.
MRESULT recording_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_COMMAND) {
        chosen.push_back(SHORT1FROMMP(mp1));
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// FCF_MENU makes the frame load its menu from the program's own resources under RESOURCE_ID_MAIN.
// The caller destroys the returned frame.
HWND menu_frame()
{
    const HAB hab = capture_test::test_anchor_block();
    WinRegisterClass(hab, "menu test", recording_proc, 0, 4);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_ICON;
    HWND client = NULLHANDLE;
    return WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "menu test", "menu", 0, NULLHANDLE,
                              RESOURCE_ID_MAIN, &client);
}

TEST(ResourcesTest, MenuShowsTheCommandsInOrder)
{
    const HWND frame = menu_frame();
    const std::vector<std::string> texts = pm_test::menu_texts(frame);
    // The first text is the submenu's title, so there is one more text than there are command ids
    // in the next test. A tilde marks the mnemonic and a tab sets off the key name.
    const std::vector<std::string> commands = {
        "~Options",
        "~Snap 1:1\tF1",
        "~image settings\tF2",
        "~qcam settings\tF4",
        "~TakeAPic\tF5",
        "~start/stop sequence\tF6",
        "~automatic\tF7",
        "~Video\tF8",
        "E~xit\tF3",
        "~About",
    };
    EXPECT_EQ(texts, commands);
    WinDestroyWindow(frame);
}

TEST(ResourcesTest, MenuItemsDeliverTheirCommands)
{
    const HWND frame = menu_frame();
    const std::vector<USHORT> ids = {ID_SNAP,     ID_IMAGE_SETTINGS, ID_EDIT_CONFIG, ID_TAKE_PICTURE,
                                     ID_SEQUENCE, ID_AUTOMATIC,      ID_VIDEO,       ID_EXIT,
                                     ID_ABOUT};
    // The list outlives a single test, so earlier entries would break the comparison below.
    chosen.clear();
    for (const USHORT id : ids) {
        pm_test::choose_menu_item(frame, id);
        QMSG msg{};
        const HAB hab = capture_test::test_anchor_block();
        // Emptying the queue after each choice lets a posted WM_COMMAND reach recording_proc
        // before the next item is chosen.
        while (WinPeekMsg(hab, &msg, NULLHANDLE, 0, 0, PM_REMOVE))
            WinDispatchMsg(hab, &msg);
    }
    // Comparing whole lists also catches a command delivered twice or out of order.
    EXPECT_EQ(chosen, ids);
    WinDestroyWindow(frame);
}

// What one dialog must show. The tab order has to match exactly, while texts are looked up by
// control id, so their order is free.
struct DialogCase {
    ULONG id;
    const char* title;
    std::vector<ULONG> tab_order;  // the controls that take the focus
    std::vector<std::pair<ULONG, const char*>> texts;
};

TEST(ResourcesTest, DialogsHaveTheirControlsInTemplateOrder)
{
    const DialogCase cases[] = {
        {DLG_IMAGE_SETTINGS,
         "image settings",
         {CTL_BRIGHTNESS, CTL_CONTRAST, CTL_WHITEBAL, CTL_SETTINGS_OK, CTL_TAKE_A_PIC},
         {{TXT_BRIGHTNESS, "brightness"}, {TXT_CONTRAST, "contrast"}, {TXT_WHITEBAL, "whitebalance"},
          {CTL_SETTINGS_OK, "ok"}, {CTL_TAKE_A_PIC, "TakeAPic"}}},
        {DLG_INFO, "marvolin/2 info", {CTL_INFO_OK},
         {{CTL_INFO_OK, "ok"}, {TXT_INFO_NAME, "marvolin/2"}}},
        {DLG_AUTOMATIC,
         "automatic",
         {CTL_MINUTES, CTL_SECONDS, CTL_OVERWRITE, CTL_RECORD_SEQUENCE, CTL_AUTO_OK, CTL_AUTO_CANCEL},
         {{TXT_MINUTES, "minutes"}, {TXT_SECONDS, "seconds"}, {TXT_TAKING_PICTURES, "taking pictures every"},
          {CTL_OVERWRITE, "overwrite picture"}, {CTL_RECORD_SEQUENCE, "record sequence"}, {CTL_AUTO_OK, "ok"},
          {CTL_AUTO_CANCEL, "cancel"}}},
    };
    capture_test::test_anchor_block();
    PlainCamera plain;  // the image settings dialog places its arms from it
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.title);
        bool opened = false;
        // The hook must be set before WinDlgBox, which returns only once the dialog is dismissed.
        // It captures opened and c by reference, so it is good for this iteration only.
        pm_test::on_dialog_open([&](HWND dialog, ULONG) {
            opened = true;
            EXPECT_EQ(pm_test::dialog_title(dialog), c.title);
            EXPECT_EQ(pm_test::tab_order(dialog), c.tab_order);
            for (const auto& [id, text] : c.texts)
                EXPECT_EQ(pm_test::control_text(dialog, id), text) << "control " << id;
            // Ends the modal loop; without it WinDlgBox would keep waiting.
            pm_test::close_dialog(dialog);
        });
        WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, dialog_proc, NULLHANDLE, c.id, nullptr);
        // If the dialog never opened, none of the checks in the hook ran, and only this line would
        // report it.
        EXPECT_TRUE(opened);
    }
    // Drops the last callback, whose references died with the loop.
    pm_test::on_dialog_open({});
}

}  // namespace
}  // namespace ui_test
