/*
 * Tests WinMessageBox in two modes. With automatic answers on, the call returns without a user and
 * leaves a record, which the test reads and clears. Otherwise a real QMessageBox opens and blocks
 * the caller, so a message posted beforehand reaches a helper window through the box's modal loop,
 * and that window's procedure presses the button. Test and procedure share namespace variables:
 * `answer` goes in, the shown state, text and caption come out.
 */
#include <gtest/gtest.h>

#include <string>

#include <QMessageBox>
#include <QPushButton>

#include "pm_test_support.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using namespace pm_testing;

class MessageBoxes : public WindowTest {};

TEST_F(MessageBoxes, AnsweredAutomaticallyTheyAreRecorded)
{
    pm_test::answer_message_boxes(true);
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Valid are only integer values greater then 0!", "Info", 0,
                            MB_OK | MB_SYSTEMMODAL | MB_MOVEABLE),
              MBID_OK);
    const auto boxes = pm_test::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Valid are only integer values greater then 0!");
    EXPECT_EQ(boxes[0].caption, "Info");
    // MB_OK is 0, which leaves MB_SYSTEMMODAL 0x1000 plus MB_MOVEABLE 0x4000.
    EXPECT_EQ(boxes[0].style, 0x5000u);
    pm_test::clear_message_boxes();
    EXPECT_TRUE(pm_test::message_boxes().empty());
}

// A window procedure answers the real box: the box's modal loop dispatches
// the messages of other windows meanwhile.
bool box_shown = false;
std::string shown_text;
std::string shown_caption;
QMessageBox::StandardButton answer = QMessageBox::Ok;

MRESULT answering_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* box = shown_message_box();
    // Without a box on screen WM_USER is only recorded, and box_shown stays false.
    if (msg == WM_USER && box != nullptr) {
        // Visibility and texts are read before the click, because the click ends the box.
        box_shown = box->isVisible();
        shown_text = box->text().toStdString();
        shown_caption = box->windowTitle().toStdString();
        box->button(answer)->click();
    }
    return record_proc(hwnd, msg, mp1, mp2);
}

struct BoxCase {
    const char* name;
    ULONG style;
    QMessageBox::StandardButton press;
    ULONG result;
};

// The fixture base already is a test class, so the parameter comes in through WithParamInterface
// rather than TestWithParam.
class ShownMessageBoxes : public MessageBoxes, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ShownMessageBoxes, ShowTextAndCaptionAndAnswerWithTheButtonPressed)
{
    WinRegisterClass(anchor_block(), "answering", answering_proc, 0, 0);
    ULONG flags = 0;
    HWND client = NULLHANDLE;
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "answering", "", 0, NULLHANDLE, 0, &client);
    answer = GetParam().press;
    // The variable outlives a case; a true left by the previous one would hide a box that never
    // appeared.
    box_shown = false;
    // Must come before WinMessageBox, which does not return until the button is pressed.
    WinPostMsg(client, WM_USER, MPVOID, MPVOID);
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "You have to restart the program, if you make any changes.",
                            "Info", 0, GetParam().style),
              GetParam().result);
    EXPECT_TRUE(box_shown);
    EXPECT_EQ(shown_text, "You have to restart the program, if you make any changes.");
    EXPECT_EQ(shown_caption, "Info");
    EXPECT_EQ(seen(WM_USER).size(), 1u);
    WinDestroyWindow(frame);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ShownMessageBoxes,
                         ::testing::Values(BoxCase{"OkAlone", MB_OK | MB_INFORMATION, QMessageBox::Ok, MBID_OK},
                                           BoxCase{"OkOfOkCancel", MB_OKCANCEL, QMessageBox::Ok, MBID_OK},
                                           BoxCase{"CancelOfOkCancel", MB_OKCANCEL, QMessageBox::Cancel, MBID_CANCEL}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
