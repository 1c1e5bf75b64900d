// What the window-manager tests share: the application and message queue
// for the whole test program, a window procedure that records what it is
// sent, and pumping that is bounded by rounds, never by time.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "platform/pm/pmwin.h"

class QMessageBox;

namespace pm_testing {

// The message box on the screen, or nullptr.
QMessageBox* shown_message_box();

HAB anchor_block();

struct Seen {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    std::uintptr_t word0;  // window word 0 when the message came
};

// Every message any recording window was sent or dispatched, in order.
std::vector<Seen>& seen();
// Only the messages of this kind.
std::vector<Seen> seen(ULONG msg);
MRESULT record_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// A frame with a recording client of class "pm test client" (one window
// word); FCF_TITLEBAR | FCF_SYSMENU plus the flags given.
struct TestWindow {
    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;
};
TestWindow create_test_window(ULONG extra_flags = 0, ULONG resource_id = 0, ULONG style = WS_VISIBLE);

// Handles host events and dispatches the queued messages, for a bounded
// number of rounds. A WM_QUIT is recorded as seen by hwnd 0 and stops it.
void pump(int rounds = 20);

// Starts each test with nothing seen and ends it with its windows gone and
// the queue empty.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    TestWindow make_window(ULONG extra_flags = 0, ULONG resource_id = 0, ULONG style = WS_VISIBLE);

private:
    std::vector<HWND> frames_;
};

}  // namespace pm_testing
