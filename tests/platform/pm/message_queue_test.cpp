/*
 * Exercises the message queue of the PM thread. Posted messages wait in a bounded queue until
 * WinGetMsg or WinPeekMsg takes them, while WinSendMsg calls the window procedure directly. The
 * tests either read messages out themselves or dispatch them and look at what the procedure
 * recorded in seen(). Threads differ by call: another thread may post, but its send is refused.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QEventLoop>
#include <QTimer>

#include "pm_test_support.h"

namespace {

using pm_testing::seen;

class MessageQueue : public pm_testing::WindowTest {};

constexpr ULONG WM_TEST = WM_USER + 1;

// The capture thread posts while the PM thread waits in WinGetMsg: every
// message arrives, in the order it was posted.
TEST_F(MessageQueue, PostsFromAnotherThreadArriveInOrderAndWakeWinGetMsg)
{
    const auto w = make_window();
    constexpr ULONG COUNT = 2000;
    std::thread poster([&] {
        for (ULONG i = 0; i < COUNT; ++i) {
            // A refused post is retried with the same number, so a full queue delays the sequence
            // but neither drops nor reorders it.
            while (!WinPostMsg(w.client, WM_TEST, MPFROMLONG(i), MPVOID))
                std::this_thread::yield();  // queue full: the reader catches up
        }
    });
    QMSG m{};
    std::vector<ULONG> order;
    while (order.size() < COUNT) {
        ASSERT_TRUE(WinGetMsg(pm_testing::anchor_block(), &m, NULLHANDLE, 0, 0));
        // Other messages may come through the same queue; only the numbered ones count towards the
        // end of the loop.
        if (m.msg == WM_TEST)
            order.push_back(LONGFROMMP(m.mp1));
    }
    // With all messages read, the last post has succeeded, so the thread cannot still be waiting
    // for room.
    poster.join();
    for (ULONG i = 0; i < COUNT; ++i)
        ASSERT_EQ(order[i], i);
}

TEST_F(MessageQueue, WmQuitEndsTheLoop)
{
    const auto w = make_window();
    WinPostMsg(w.client, WM_TEST, MPVOID, MPVOID);
    WinPostMsg(w.client, WM_QUIT, MPVOID, MPVOID);
    QMSG m{};
    int dispatched = 0;
    // WinGetMsg returns FALSE for WM_QUIT but still fills in the message, which the check after
    // the loop reads. Only WM_TEST gets into the body, hence one dispatch.
    while (WinGetMsg(pm_testing::anchor_block(), &m, NULLHANDLE, 0, 0)) {
        WinDispatchMsg(pm_testing::anchor_block(), &m);
        ++dispatched;
    }
    EXPECT_EQ(m.msg, WM_QUIT);
    EXPECT_EQ(dispatched, 1);
}

TEST_F(MessageQueue, CloseByDefaultProcessingPostsQuit)
{
    const auto w = make_window();
    // Sent, not posted, so the WM_QUIT is already queued when the call returns and WinGetMsg need
    // not wait.
    WinSendMsg(w.client, WM_CLOSE, MPVOID, MPVOID);
    QMSG m{};
    EXPECT_FALSE(WinGetMsg(pm_testing::anchor_block(), &m, NULLHANDLE, 0, 0));
    EXPECT_EQ(m.msg, WM_QUIT);
}

TEST_F(MessageQueue, FullQueueRefusesThePost)
{
    const auto w = make_window();
    int posted = 0;
    // The limit ends the loop if the queue never refuses; staying below it shows that a refusal
    // did.
    while (WinPostMsg(w.client, WM_TEST, MPVOID, MPVOID) && posted < 100000)
        ++posted;
    EXPECT_GT(posted, 0);
    EXPECT_LT(posted, 100000);
    QMSG m{};
    // Taking one message out frees the room that the next post needs.
    ASSERT_TRUE(WinPeekMsg(pm_testing::anchor_block(), &m, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_TRUE(WinPostMsg(w.client, WM_TEST, MPVOID, MPVOID));
}

TEST_F(MessageQueue, PeekWithoutRemoveLeavesTheMessage)
{
    const auto w = make_window();
    WinPostMsg(w.client, WM_TEST, MPFROMLONG(5), MPVOID);
    QMSG m{};
    // The first peek leaves the message, the second finds and removes it, and the third finds the
    // range empty.
    ASSERT_TRUE(WinPeekMsg(pm_testing::anchor_block(), &m, NULLHANDLE, WM_TEST, WM_TEST, PM_NOREMOVE));
    ASSERT_TRUE(WinPeekMsg(pm_testing::anchor_block(), &m, NULLHANDLE, WM_TEST, WM_TEST, PM_REMOVE));
    EXPECT_EQ(LONGFROMMP(m.mp1), 5u);
    EXPECT_FALSE(WinPeekMsg(pm_testing::anchor_block(), &m, NULLHANDLE, WM_TEST, WM_TEST, PM_REMOVE));
}

TEST_F(MessageQueue, PeekTakesOnlyTheRangeAskedFor)
{
    const auto w = make_window();
    WinPostMsg(w.client, WM_TEST, MPVOID, MPVOID);
    WinPostMsg(w.client, WM_COMMAND, MPFROMSHORT(260), MPVOID);
    QMSG m{};
    // WM_COMMAND was posted second but is taken first, since WM_TEST lies outside the range. The
    // range 0 to 0 below accepts any message and finds WM_TEST still there.
    ASSERT_TRUE(WinPeekMsg(pm_testing::anchor_block(), &m, NULLHANDLE, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(m.msg, WM_COMMAND);
    EXPECT_EQ(m.hwnd, w.client);
    ASSERT_TRUE(WinPeekMsg(pm_testing::anchor_block(), &m, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.msg, WM_TEST);
}

TEST_F(MessageQueue, SendCallsTheProcedureAtOnce)
{
    const auto w = make_window();
    seen().clear();
    // Nothing is pumped before the check: the procedure must have run inside this call.
    WinSendMsg(w.client, WM_TEST, MPFROMLONG(3), MPFROMLONG(4));
    ASSERT_EQ(seen(WM_TEST).size(), 1u);
    EXPECT_EQ(seen(WM_TEST)[0].mp1, 3u);
    EXPECT_EQ(seen(WM_TEST)[0].mp2, 4u);
}

TEST_F(MessageQueue, SendFromAnotherThreadIsRefused)
{
    const auto w = make_window();
    seen().clear();
    // Starts at 1 so that the 0 afterwards can only come from the refused call.
    MRESULT result = 1;
    // The join finishes the thread before `result` is read, so the two accesses cannot race.
    std::thread([&] { result = WinSendMsg(w.client, WM_TEST, MPVOID, MPVOID); }).join();
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(seen(WM_TEST).empty());
}

TEST_F(MessageQueue, DispatchCallsTheWindowOfTheMessage)
{
    const auto w = make_window();
    WinPostMsg(w.frame, WM_COMMAND, MPFROMSHORT(260), MPFROMLONG(0x1234));
    pm_testing::pump();
    // The frame passes commands on to its client.
    const auto commands = seen(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].hwnd, w.client);
    EXPECT_EQ(commands[0].mp1, 260u);
    EXPECT_EQ(commands[0].mp2, 0x1234u);
}

// Messages keep flowing while a Qt modal loop of its own runs, as PM's
// menus and modal loops dispatch them.
MRESULT nested_loop_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Lets the call that handles WM_TEST + 1 reach the loop started by the outer call, which is
    // still on the stack. Null means that no loop is running.
    static QEventLoop* loop = nullptr;
    if (msg == WM_TEST) {
        QEventLoop nested;
        loop = &nested;
        // Posted before exec(), so only a dispatch from inside the nested loop can deliver it and
        // end that loop.
        WinPostMsg(hwnd, WM_TEST + 1, MPVOID, MPVOID);
        // Bounded by rounds, so a failure cannot hang the test.
        int rounds = 0;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (++rounds > 1000)
                nested.exit(1);
        });
        // An interval of 0 fires once per round of the event loop, which makes the counter a bound
        // on rounds.
        guard.start(0);
        const int result = nested.exec();
        // `nested` dies on return; a later message must not find a pointer to it.
        loop = nullptr;
        // 1 means the posted message ended the loop, 2 that the guard gave up after 1000 rounds.
        return MRFROMLONG(result == 0 ? 1 : 2);
    }
    if (msg == WM_TEST + 1 && loop != nullptr)
        loop->exit(0);
    return pm_testing::record_proc(hwnd, msg, mp1, mp2);
}

TEST_F(MessageQueue, MessagesAreDispatchedInsideAQtModalLoop)
{
    WinRegisterClass(pm_testing::anchor_block(), "nested loop", nested_loop_proc, 0, 0);
    ULONG flags = 0;
    HWND client = NULLHANDLE;
    const HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "nested loop", "", 0, NULLHANDLE, 0, &client);
    EXPECT_EQ(WinSendMsg(client, WM_TEST, MPVOID, MPVOID), 1u);
    WinDestroyWindow(frame);
}

TEST_F(MessageQueue, MessagesToUnknownWindowsAreRefused)
{
    EXPECT_FALSE(WinPostMsg(0x7FFF0001, WM_TEST, MPVOID, MPVOID));
    QMSG m{0x7FFF0001, WM_TEST, 0, 0, 0, {0, 0}, 0};
    EXPECT_EQ(WinDispatchMsg(pm_testing::anchor_block(), &m), 0u);
}

TEST_F(MessageQueue, OneQueuePerThread)
{
    // The thread already has its queue when the test body runs, so asking for a second one fails.
    EXPECT_EQ(WinCreateMsgQueue(pm_testing::anchor_block(), 0), NULLHANDLE);
}

}  // namespace
