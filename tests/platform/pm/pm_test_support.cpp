#include "pm_test_support.h"

#include <QApplication>
#include <QMessageBox>

#include "tests/hooks/pm_test_hooks.h"

namespace pm_testing {
namespace {

constexpr const char* TEST_CLASS = "pm test client";
constexpr ULONG TEST_WINDOW_WORDS = 4;
constexpr ULONG TEST_FRAME_FLAGS = FCF_TITLEBAR | FCF_SYSMENU;

}  // namespace

QMessageBox* shown_message_box()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible())
            return box;
    }
    return nullptr;
}

std::vector<Seen>& seen()
{
    static std::vector<Seen> all;
    return all;
}

std::vector<Seen> seen(ULONG msg)
{
    std::vector<Seen> some;
    for (const Seen& s : seen()) {
        if (s.msg == msg)
            some.push_back(s);
    }
    return some;
}

MRESULT record_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    seen().push_back({hwnd, msg, mp1, mp2, WinQueryWindowULong(hwnd, 0)});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TestWindow create_test_window(ULONG extra_flags, ULONG resource_id, ULONG style)
{
    WinRegisterClass(anchor_block(), TEST_CLASS, record_proc, 0, TEST_WINDOW_WORDS);
    ULONG flags = TEST_FRAME_FLAGS | extra_flags;
    TestWindow w;
    w.frame = WinCreateStdWindow(HWND_DESKTOP, style, &flags, TEST_CLASS, "test window", 0, NULLHANDLE,
                                 resource_id, &w.client);
    return w;
}

void pump(int rounds)
{
    QMSG m{};
    for (int i = 0; i < rounds; ++i) {
        pm_test::process_host_events();
        while (WinPeekMsg(anchor_block(), &m, NULLHANDLE, 0, 0, PM_REMOVE)) {
            if (m.msg == WM_QUIT) {
                seen().push_back({NULLHANDLE, WM_QUIT, m.mp1, m.mp2, 0});
                return;
            }
            WinDispatchMsg(anchor_block(), &m);
        }
    }
}

void WindowTest::SetUp()
{
    seen().clear();
}

void WindowTest::TearDown()
{
    for (HWND frame : frames_)
        WinDestroyWindow(frame);
    QMSG m{};
    while (WinPeekMsg(anchor_block(), &m, NULLHANDLE, 0, 0, PM_REMOVE)) {
    }
    pm_test::on_dialog_open({});
    pm_test::answer_message_boxes(false);
    pm_test::clear_message_boxes();
    seen().clear();
}

TestWindow WindowTest::make_window(ULONG extra_flags, ULONG resource_id, ULONG style)
{
    const TestWindow w = create_test_window(extra_flags, resource_id, style);
    frames_.push_back(w.frame);
    return w;
}

}  // namespace pm_testing
