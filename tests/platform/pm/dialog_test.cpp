/*
 * Opens modal dialogs from templates and checks their layout, tab order, messages, results and
 * effect on other windows. A modal call returns only when its dialog has ended, so work on an open
 * dialog happens in a callback, given to run_dialog() or set with pm_test::on_dialog_open() before
 * WinDlgBox(). The window procedures here pass their messages on to record_dialog_proc(), and the
 * tests read what was recorded through seen(), which lets them check order and count after the
 * dialog is gone.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTimer>
#include <QWidget>

#include "test_dialogs.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using namespace pm_testing;

class Dialogs : public WindowTest {};

// The hook hands back an untyped pointer; for a handle whose window is gone it is null, so use
// this only on live windows.
QWidget* widget(HWND hwnd)
{
    return static_cast<QWidget*>(pm_test::widget_of(hwnd));
}

// One unit across is a quarter of the average character width, one unit up
// an eighth of the character height; y counts up from the bottom.
TEST_F(Dialogs, ControlsStandWhereTheirDialogUnitsSay)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        // The expected sizes come from the dialog's own font, so the test holds whatever font the
        // host picks.
        const QFontMetrics metrics(widget(dialog)->font());
        const int char_width = metrics.averageCharWidth();
        const int char_height = metrics.height();
        const QSize client = widget(dialog)->size();
        EXPECT_EQ(client.width(), TEST_DIALOG_CX * char_width / 4);
        EXPECT_EQ(client.height(), TEST_DIALOG_CY * char_height / 8);

        // x = 4 units is one character from the left; y = 5 units up.
        const pm_test::Rect ok = pm_test::control_rect(dialog, OK_BUTTON);
        EXPECT_EQ(ok.x, char_width);
        // Each edge is converted on its own and the width is their difference: with a character 7
        // wide, the right edge is 44 * 7 / 4 = 77, the left one 7, the width 70.
        EXPECT_EQ(ok.width, 44 * char_width / 4 - char_width);
        // Units count up and Qt counts down, so the lower edge is measured from the client's
        // bottom.
        EXPECT_EQ(ok.y + ok.height, client.height() - 5 * char_height / 8);
        // Rounding the edges, not the height, matters: with a character 17 high, 40 - 10 gives 30,
        // while 14 units converted at once would give 29.
        EXPECT_EQ(ok.height, 19 * char_height / 8 - 5 * char_height / 8);

        // Items at the top edge start at Qt's y 0; at the bottom they end
        // at the client's bottom.
        EXPECT_EQ(pm_test::control_rect(dialog, CORNER_LABEL).y, 0);
        const pm_test::Rect box = pm_test::control_rect(dialog, GROUP_BOX);
        EXPECT_EQ(box.y + box.height, client.height());
        EXPECT_EQ(box.x + box.width, client.width());

        // Above in units is above on the screen.
        EXPECT_LT(pm_test::control_rect(dialog, MINUTES).y, pm_test::control_rect(dialog, SECONDS).y);
    });
}

TEST_F(Dialogs, TabOrderIsTemplateOrderOfTheTabStops)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        // Only the tab stops are listed, in template order; labels and the group box do not
        // appear.
        EXPECT_EQ(pm_test::tab_order(dialog),
                  (std::vector<ULONG>{SLIDER, MINUTES, SECONDS, OVERWRITE, SEQUENCE, OK_BUTTON, LEFT_RADIO,
                                      RIGHT_RADIO}));
    });
}

TEST_F(Dialogs, TitleTextAndCloseButtonFollowTheTemplate)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        EXPECT_EQ(pm_test::dialog_title(dialog), "test dialog");
        EXPECT_EQ(pm_test::control_text(dialog, LABEL), "brightness");
        EXPECT_EQ(pm_test::control_text(dialog, OK_BUTTON), "~ok");
        EXPECT_TRUE(widget(dialog)->windowFlags() & Qt::WindowCloseButtonHint);
    });
    run_dialog(PLAIN_DIALOG, [](HWND dialog) {
        EXPECT_FALSE(widget(dialog)->windowFlags() & Qt::WindowCloseButtonHint);
    });
}

TEST_F(Dialogs, GroupBoxLiesUnderTheControlsInIt)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        const pm_test::Rect r = pm_test::control_rect(dialog, OVERWRITE);
        // childAt() gives the topmost child at a point, here the middle of the radio button; a
        // group box lying above it would be found instead and would take its clicks.
        const QWidget* on_top = widget(dialog)->childAt(r.x + r.width / 2, r.y + r.height / 2);
        EXPECT_EQ(on_top, widget(WinWindowFromID(dialog, OVERWRITE)));
    });
}

// Starts true so that the test below also fails if WM_INITDLG never reaches the procedure.
bool visible_at_init = true;

MRESULT note_visibility_at_init(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG)
        visible_at_init = widget(hwnd)->isVisible();
    return record_dialog_proc(hwnd, msg, mp1, mp2);
}

TEST_F(Dialogs, InitDialogComesFirstWithTheCreationParameterBeforeTheDialogShows)
{
    int parameter = 0;
    // Cleared so that front() below is the first message of this dialog and not one left from the
    // set-up.
    seen().clear();
    pm_test::on_dialog_open([&](HWND dialog, ULONG id) {
        EXPECT_EQ(id, TEST_DIALOG);
        EXPECT_TRUE(widget(dialog)->isVisible());
        ASSERT_FALSE(seen().empty());
        EXPECT_EQ(seen().front().msg, WM_INITDLG);
        EXPECT_EQ(seen().front().hwnd, dialog);
        // The pointer itself must arrive: the address is compared, not the value behind it.
        EXPECT_EQ(seen().front().mp2, MPFROMP(&parameter));
        pm_test::click_button(dialog, OK_BUTTON);
    });
    // Called directly because this test brings its own procedure and creation parameter.
    WinDlgBox(HWND_DESKTOP, NULLHANDLE, note_visibility_at_init, NULLHANDLE, TEST_DIALOG, &parameter);
    EXPECT_FALSE(visible_at_init);
}

TEST_F(Dialogs, PushButtonCommandDismissesWithItsValue)
{
    const ULONG result = run_dialog(TEST_DIALOG, [](HWND dialog) { pm_test::click_button(dialog, OK_BUTTON); });
    EXPECT_EQ(result, OK_BUTTON);
    const auto commands = seen(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), OK_BUTTON);
    // The low word names a push button as the source; the high word is FALSE because no pointer is
    // reported.
    EXPECT_EQ(commands[0].mp2, MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

TEST_F(Dialogs, SystemMenuCloseCancels)
{
    EXPECT_EQ(run_dialog(TEST_DIALOG, [](HWND dialog) { pm_test::close_dialog(dialog); }), DID_CANCEL);
    EXPECT_EQ(seen(WM_CLOSE).size(), 1u);
}

TEST_F(Dialogs, OwnerIsDisabledWhileTheDialogIsUp)
{
    const auto w = make_window();
    QWidget* frame = widget(w.frame);
    // The owner is given as the client, yet it is the frame that must be disabled, since that
    // takes the input from the whole window.
    run_dialog(TEST_DIALOG, [&](HWND) { EXPECT_FALSE(frame->isEnabled()); }, w.client);
    EXPECT_TRUE(frame->isEnabled());
    // The keys reach the window again.
    EXPECT_EQ(frame->focusWidget(), widget(w.client));
    pm_test::press_key(w.frame, Qt::Key_F2);
    pump();
    // One key makes two WM_CHAR, down and up; any key recorded while the dialog was up would raise
    // the count.
    EXPECT_EQ(seen(WM_CHAR).size(), 2u);
}

// The title updates of the capture thread keep coming while a dialog is up.
// A click is a host event, not a message: the dialog's loop ends with it,
// without waiting for a message to come, and gives its owner back the input
// at once.
TEST_F(Dialogs, AClickEndsTheModalLoopWithoutAnotherMessage)
{
    const auto w = make_window();
    bool watchdog_fired = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the loop does wait for a message, this one wakes it after ten seconds, so the test fails
    // instead of hanging.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        watchdog_fired = true;
        WinPostMsg(w.client, WM_NULL, MPVOID, MPVOID);
    });
    pm_test::on_dialog_open([&](HWND dialog, ULONG) {
        // The zero timer puts the click off until this callback has returned and the host's events
        // are handled again, so it comes from inside the modal loop.
        QTimer::singleShot(0, [dialog] { pm_test::click_button(dialog, OK_BUTTON); });
        watchdog.start(std::chrono::seconds(10));
    });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, w.client, record_dialog_proc, NULLHANDLE, TEST_DIALOG, nullptr), OK_BUTTON);
    EXPECT_FALSE(watchdog_fired) << "the loop went on until a message came";
    EXPECT_TRUE(WinIsWindowEnabled(w.client));
}

TEST_F(Dialogs, OtherWindowsMessagesAreDispatchedMeanwhile)
{
    const auto w = make_window();
    const ULONG result = run_dialog(TEST_DIALOG, [&](HWND) {
        // Posted to the frame, but expected below at the client, and as the first command
        // recorded.
        WinPostMsg(w.frame, WM_COMMAND, MPFROMSHORT(260), MPVOID);
    });
    EXPECT_EQ(result, DISMISSED_BY_TEST);
    const auto commands = seen(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].hwnd, w.client);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 260);
}

TEST_F(Dialogs, QuitEndsTheDialogAndIsPostedAgain)
{
    const auto w = make_window();
    // The quit message ends the modal loop without a dismissal, so there is no dialog value to
    // return and the result is DID_ERROR.
    const ULONG result = run_dialog(TEST_DIALOG, [&](HWND) { WinPostMsg(w.client, WM_QUIT, MPVOID, MPVOID); });
    EXPECT_EQ(result, DID_ERROR);
    QMSG m{};
    // The message filter starts and ends at WM_QUIT, so nothing else can match; PM_REMOVE takes
    // the message out so that it cannot end a later loop.
    ASSERT_TRUE(WinPeekMsg(anchor_block(), &m, NULLHANDLE, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.hwnd, w.client);
}

MRESULT dismiss_at_init(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Dismisses while the dialog is still being set up, then lets the recording go on as usual; 77
    // is the result the test looks for.
    if (msg == WM_INITDLG)
        WinDismissDlg(hwnd, 77);
    return record_dialog_proc(hwnd, msg, mp1, mp2);
}

TEST_F(Dialogs, DismissedDuringInitNeverShows)
{
    // Starts true: the test passes only if the hook ran, even for a dialog already dismissed, and
    // found it hidden.
    bool shown = true;
    pm_test::on_dialog_open([&](HWND dialog, ULONG) { shown = widget(dialog)->isVisible(); });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, NULLHANDLE, dismiss_at_init, NULLHANDLE, TEST_DIALOG, nullptr), 77u);
    EXPECT_FALSE(shown);
}

TEST_F(Dialogs, DestroyedAfterwardsWithItsControls)
{
    // The handles are kept past the dialog's end to show that they no longer lead to a widget.
    HWND dialog = NULLHANDLE;
    HWND slider = NULLHANDLE;
    run_dialog(TEST_DIALOG, [&](HWND d) {
        dialog = d;
        slider = WinWindowFromID(d, SLIDER);
    });
    EXPECT_EQ(pm_test::widget_of(dialog), nullptr);
    EXPECT_EQ(pm_test::widget_of(slider), nullptr);
    // Dismissing by a stale handle is refused rather than reaching some other window.
    EXPECT_FALSE(WinDismissDlg(dialog, 1));
    EXPECT_FALSE(seen(WM_DESTROY).empty());
}

TEST_F(Dialogs, MissingTemplateOrControlIsHarmless)
{
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, NULLHANDLE, record_dialog_proc, NULLHANDLE, MISSING_DIALOG, nullptr),
              DID_ERROR);
    run_dialog(PLAIN_DIALOG, [](HWND dialog) {
        EXPECT_EQ(WinWindowFromID(dialog, SLIDER), NULLHANDLE);
        // A message to a control the dialog lacks returns 0, so callers need not look for the
        // control first.
        EXPECT_EQ(WinSendDlgItemMsg(dialog, SLIDER, SLM_SETSLIDERINFO,
                                    MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), MPFROMLONG(5)),
                  0u);
    });
}

TEST_F(Dialogs, EscapeCancels)
{
    // This template has no close button, so Escape must cancel without one.
    EXPECT_EQ(run_dialog(PLAIN_DIALOG, [](HWND dialog) { pm_test::press_key(dialog, Qt::Key_Escape); }),
              DID_CANCEL);
}

}  // namespace
