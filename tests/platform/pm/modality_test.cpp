// Modal dialogs and message boxes: while one runs, the windows it holds take
// no keys, no menu choice and no close; when it ends, however it ends, they
// are enabled again and take input as before.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include <QMessageBox>
#include <QPushButton>

#include "platform/pm/resources.h"
#include "test_dialogs.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using namespace pm_testing;

constexpr ULONG MENU_ID = 140;
constexpr USHORT ID_ITEM = 600;
constexpr MENUITEM_TEMPLATE items[] = {{MIS_TEXT, 0, ID_ITEM, "~Item", {}}};
constexpr MENU_TEMPLATE menu{items, std::size(items)};
constexpr RESOURCE_ENTRY entries[] = {{RT_MENU, MENU_ID, &menu}};
const RESOURCE_REGISTRATION registration(entries, std::size(entries));

constexpr ULONG INSPECT = WM_USER + 1;

// What a window would make of the user's input: a key, a menu choice and
// the window manager's close, handled as far as they go.
void try_every_input(const TestWindow& w)
{
    pm_test::press_key(w.client, Qt::Key_F5);
    pm_test::press_key(w.frame, Qt::Key_F2);
    pm_test::choose_menu_item(w.frame, ID_ITEM);
    pm_test::close_window(w.frame);
    pump();
}

std::size_t inputs_seen(const TestWindow& w)
{
    std::size_t n = seen(WM_CHAR).size() + seen(WM_CLOSE).size();
    for (const Seen& s : seen(WM_COMMAND))
        n += (s.hwnd == w.client && SHORT1FROMMP(s.mp1) == ID_ITEM) ? 1 : 0;
    return n;
}

bool enabled(HWND hwnd)
{
    return WinIsWindowEnabled(hwnd) != FALSE;
}

// The changes of state each window heard of, in order.
std::vector<bool> enable_messages(HWND hwnd)
{
    std::vector<bool> states;
    for (const Seen& s : seen(WM_ENABLE))
        if (s.hwnd == hwnd)
            states.push_back(SHORT1FROMMP(s.mp1) != 0);
    return states;
}

class Modality : public WindowTest {
protected:
    TestWindow main_window() { return make_window(FCF_MENU, MENU_ID); }
};

TEST_F(Modality, OwnerFrameAndClientTakeNoInputWhileTheDialogIsUp)
{
    const TestWindow w = main_window();
    std::size_t during = 0;
    run_dialog(
        TEST_DIALOG,
        [&](HWND) {
            EXPECT_FALSE(enabled(w.client));
            EXPECT_FALSE(enabled(w.frame));
            try_every_input(w);
            during = inputs_seen(w);
        },
        w.client);
    EXPECT_EQ(during, 0u) << "the owner took input while the dialog was up";

    EXPECT_TRUE(enabled(w.client));
    EXPECT_TRUE(enabled(w.frame));
    EXPECT_EQ(enable_messages(w.client), (std::vector<bool>{false, true}));
    // Everything reaches the window again: two WM_CHAR per key, the menu's
    // command, the close.
    try_every_input(w);
    EXPECT_EQ(seen(WM_CHAR).size(), 4u);
    EXPECT_EQ(inputs_seen(w), 6u);
    EXPECT_EQ(static_cast<QWidget*>(pm_test::widget_of(w.frame))->focusWidget(), pm_test::widget_of(w.client))
        << "the keys go to the client again";
}

struct Ending {
    const char* name;
    std::function<void(HWND dialog, const TestWindow& w)> end;
    ULONG result;
};
void PrintTo(const Ending& e, std::ostream* out)
{
    *out << e.name;
}

class DialogEndings : public Modality, public ::testing::WithParamInterface<Ending> {};

// Whether the dialog is dismissed, its loop ends by WM_QUIT or the dialog
// window goes, the owner takes input again.
TEST_P(DialogEndings, OwnerIsEnabledAgainHoweverTheDialogEnds)
{
    const TestWindow w = main_window();
    pm_test::on_dialog_open([&](HWND dialog, ULONG) { GetParam().end(dialog, w); });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, w.client, record_dialog_proc, NULLHANDLE, TEST_DIALOG, nullptr),
              GetParam().result);
    EXPECT_TRUE(enabled(w.client));
    EXPECT_TRUE(enabled(w.frame));
    QMSG m{};
    while (WinPeekMsg(anchor_block(), &m, NULLHANDLE, 0, 0, PM_REMOVE)) {
    }
    pm_test::press_key(w.client, Qt::Key_F5);
    pump();
    EXPECT_EQ(seen(WM_CHAR).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, DialogEndings,
    ::testing::Values(Ending{"Dismissed", [](HWND d, const TestWindow&) { WinDismissDlg(d, DID_OK); }, DID_OK},
                      Ending{"Quit", [](HWND, const TestWindow& w) { WinPostMsg(w.client, WM_QUIT, 0, 0); },
                             DID_ERROR},
                      Ending{"DialogDestroyed", [](HWND d, const TestWindow&) { WinDestroyWindow(d); }, DID_ERROR}),
    [](const auto& info) { return std::string(info.param.name); });

// A dialog owned by a dialog holds that one too; each end gives back only
// what it took.
TEST_F(Modality, NestedDialogsEnableWhatTheyDisabled)
{
    const TestWindow w = main_window();
    HWND outer = NULLHANDLE;
    bool outer_enabled_inside = true;
    bool frame_enabled_between = true;
    bool outer_enabled_between = false;
    pm_test::on_dialog_open([&](HWND dialog, ULONG id) {
        if (id == TEST_DIALOG) {
            outer = dialog;
            WinDlgBox(HWND_DESKTOP, dialog, record_dialog_proc, NULLHANDLE, PLAIN_DIALOG, nullptr);
            frame_enabled_between = enabled(w.frame);
            outer_enabled_between = enabled(dialog);
            WinDismissDlg(dialog, DID_OK);
        } else {
            outer_enabled_inside = enabled(outer);
            WinDismissDlg(dialog, DID_OK);
        }
    });
    WinDlgBox(HWND_DESKTOP, w.client, record_dialog_proc, NULLHANDLE, TEST_DIALOG, nullptr);
    EXPECT_FALSE(outer_enabled_inside);
    EXPECT_TRUE(outer_enabled_between);
    EXPECT_FALSE(frame_enabled_between);
    EXPECT_TRUE(enabled(w.frame));
    EXPECT_TRUE(enabled(w.client));
}

// A window whose procedure looks at the real message box while it is up,
// then presses its button.
std::function<void()> inspect;

MRESULT inspecting_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == INSPECT) {
        if (inspect)
            inspect();
        if (auto* box = shown_message_box())
            box->button(QMessageBox::Ok)->click();
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class MessageBoxModality : public Modality {
protected:
    void SetUp() override
    {
        Modality::SetUp();
        WinRegisterClass(anchor_block(), "inspecting", inspecting_proc, 0, 0);
        ULONG flags = 0;
        helper_frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "inspecting", "", 0, NULLHANDLE, 0, &helper_);
    }
    void TearDown() override
    {
        inspect = nullptr;
        WinDestroyWindow(helper_frame_);
        Modality::TearDown();
    }
    // Shows a real box; `look` runs while it is up.
    ULONG show_box(HWND owner, ULONG style, std::function<void()> look)
    {
        inspect = std::move(look);
        WinPostMsg(helper_, INSPECT, MPVOID, MPVOID);
        return WinMessageBox(HWND_DESKTOP, owner, "text", "Info", 0, style);
    }
    HWND helper_ = NULLHANDLE;
    HWND helper_frame_ = NULLHANDLE;
};

// The restart notice and the minutes check are system modal: no window of
// the program takes input until the box is answered, also a dialog that is
// up; after the box that dialog works again while its owner still waits.
TEST_F(MessageBoxModality, SystemModalBoxHoldsEveryWindowUntilAnswered)
{
    const TestWindow w = main_window();
    bool frame_during = true, dialog_during = true, dialog_after = false, frame_after = true;
    std::size_t inputs_during = 1;
    run_dialog(
        TEST_DIALOG,
        [&](HWND dialog) {
            EXPECT_EQ(show_box(HWND_DESKTOP, MB_OK | MB_SYSTEMMODAL | MB_MOVEABLE,
                               [&] {
                                   frame_during = enabled(w.frame);
                                   dialog_during = enabled(dialog);
                                   pm_test::press_key(dialog, Qt::Key_Escape);
                                   try_every_input(w);
                                   inputs_during = inputs_seen(w) + seen(WM_COMMAND).size();
                               }),
                      MBID_OK);
            dialog_after = enabled(dialog);
            frame_after = enabled(w.frame);
        },
        w.client);
    EXPECT_FALSE(frame_during);
    EXPECT_FALSE(dialog_during);
    EXPECT_EQ(inputs_during, 0u) << "a window took input while the box was up";
    EXPECT_TRUE(dialog_after);
    EXPECT_FALSE(frame_after);
    EXPECT_TRUE(enabled(w.frame));
}

TEST_F(MessageBoxModality, ApplicationModalBoxHoldsItsOwnerOnly)
{
    const TestWindow w = main_window();
    const TestWindow other = make_window();
    bool owner_during = true, frame_during = true, other_during = false;
    show_box(w.client, MB_OK, [&] {
        owner_during = enabled(w.client);
        frame_during = enabled(w.frame);
        other_during = enabled(other.frame);
    });
    EXPECT_FALSE(owner_during);
    EXPECT_FALSE(frame_during);
    EXPECT_TRUE(other_during);
    EXPECT_TRUE(enabled(w.client));
    EXPECT_TRUE(enabled(w.frame));
}

}  // namespace
