#include "platform/pm/message_queue.h"

#include <chrono>
#include <memory>
#include <mutex>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include "platform/base/handle_table.h"
#include "platform/pm/message_ring.h"
#include "platform/pm/screen_check.h"
#include "platform/pm/wake_channel.h"
#include "platform/pm/window.h"

namespace pm_host {
namespace {

// Room for the title updates and input that pile up while the PM thread is
// busy elsewhere (the editor start pauses it for a second); larger than
// PM's own default.
constexpr std::size_t DEFAULT_QUEUE_SIZE = 512;

void dispatch_inside_foreign_loop();

struct MessageQueue {
    explicit MessageQueue(std::size_t size)
        : ring(size), wake([] { dispatch_inside_foreign_loop(); })
    {
    }
    std::mutex mutex;
    MessageRing ring;
    WakeChannel wake;
};

platform_base::HandleTable<MessageQueue>& queue_table()
{
    static platform_base::HandleTable<MessageQueue> table;
    return table;
}

thread_local HMQ this_thread_queue = NULLHANDLE;

// The Qt loop level at which this thread's innermost WinGetMsg waits for
// host events; -1 while none waits.
thread_local int waiting_at_loop_level = -1;

ULONG message_time()
{
    using namespace std::chrono;
    return static_cast<ULONG>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool take_message(HMQ hmq, const MessageFilter& filter, QMSG* out, bool remove)
{
    bool found = false;
    queue_table().with(hmq, [&](MessageQueue& q) {
        std::lock_guard lock(q.mutex);
        found = q.ring.take(filter, out, remove);
    });
    return found;
}

int qt_loop_level()
{
    return QThread::currentThread()->loopLevel();
}

bool has_event_dispatcher()
{
    return QAbstractEventDispatcher::instance(QThread::currentThread()) != nullptr;
}

// Blocks until host events or posted messages arrive, and handles the host
// events, which may post or send messages themselves.
void wait_for_events()
{
    if (!has_event_dispatcher()) {
        MessageQueue* q = queue_table().find(this_thread_queue);
        if (q != nullptr)
            q->wake.wait();
        return;
    }
    const int saved = waiting_at_loop_level;
    waiting_at_loop_level = qt_loop_level();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    waiting_at_loop_level = saved;
}

// A Qt event loop of its own (a Qt modal loop) runs above our WinGetMsg, or
// with none of ours below it: nobody would take the messages, so they are
// dispatched here, as PM's modal loops do. WM_QUIT stays for the loop that
// is waiting for it.
void dispatch_inside_foreign_loop()
{
    const int level = qt_loop_level();
    if (level == 0 || level <= waiting_at_loop_level)
        return;
    QMSG m{};
    const MessageFilter all{};
    while (take_message(this_thread_queue, all, &m, false) && m.msg != WM_QUIT) {
        take_message(this_thread_queue, all, &m, true);
        WinDispatchMsg(NULLHANDLE, &m);
    }
}

bool post_to_queue(HMQ hmq, const QMSG& m)
{
    bool posted = false;
    queue_table().with(hmq, [&](MessageQueue& q) {
        {
            std::lock_guard lock(q.mutex);
            posted = q.ring.push(m);
        }
        if (posted)
            q.wake.signal();
    });
    return posted;
}

HMQ queue_of_window(HWND hwnd)
{
    if (hwnd == NULLHANDLE)
        return this_thread_queue;
    WindowHome home{};
    return window_home(hwnd, &home) ? home.queue : NULLHANDLE;
}

}  // namespace

HMQ current_queue()
{
    return this_thread_queue;
}

bool can_create_windows()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return this_thread_queue != NULLHANDLE && app != nullptr && app->inherits("QApplication") &&
           app->thread() == QThread::currentThread() && screen_shows_windows();
}

// As WinGetMsg / WinDispatchMsg, but done() is asked again after every
// round of host events too: a button that ends the dialog does so from a
// host event, and the loop must end then, not at the next message.
bool run_modal_loop(const std::function<bool()>& done)
{
    if (this_thread_queue == NULLHANDLE)
        return false;
    QMSG m{};
    const MessageFilter all{};
    while (!done()) {
        if (!take_message(this_thread_queue, all, &m, true)) {
            wait_for_events();
            continue;
        }
        if (m.msg == WM_QUIT) {
            post_to_queue(this_thread_queue, m);
            return false;
        }
        WinDispatchMsg(NULLHANDLE, &m);
    }
    return true;
}

}  // namespace pm_host

using namespace pm_host;

HMQ WinCreateMsgQueue(HAB, LONG cmsg)
{
    if (this_thread_queue != NULLHANDLE)
        return NULLHANDLE;  // one queue per thread
    const std::size_t size = cmsg > 0 ? static_cast<std::size_t>(cmsg) : DEFAULT_QUEUE_SIZE;
    this_thread_queue = queue_table().add(std::make_unique<MessageQueue>(size));
    return this_thread_queue;
}

BOOL WinDestroyMsgQueue(HMQ hmq)
{
    if (hmq == NULLHANDLE || hmq != this_thread_queue)
        return FALSE;
    queue_table().remove(hmq);
    this_thread_queue = NULLHANDLE;
    return TRUE;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const HMQ hmq = queue_of_window(hwnd);
    const QMSG m{hwnd, msg, mp1, mp2, message_time(), {0, 0}, 0};
    return post_to_queue(hmq, m) ? TRUE : FALSE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    WindowHome home{};
    // A window is only ever called on its own thread.
    if (!window_home(hwnd, &home) || home.proc == nullptr || home.thread != std::this_thread::get_id())
        return 0;
    return home.proc(hwnd, msg, mp1, mp2);
}

BOOL WinGetMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast)
{
    if (pqmsg == nullptr || this_thread_queue == NULLHANDLE)
        return FALSE;
    const MessageFilter filter{hwndFilter, msgFirst, msgLast};
    while (!take_message(this_thread_queue, filter, pqmsg, true))
        wait_for_events();
    return pqmsg->msg != WM_QUIT ? TRUE : FALSE;
}

BOOL WinPeekMsg(HAB, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast, ULONG fl)
{
    if (pqmsg == nullptr || this_thread_queue == NULLHANDLE)
        return FALSE;
    // Host events first: they may be what posts the message looked for.
    if (has_event_dispatcher())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    const MessageFilter filter{hwndFilter, msgFirst, msgLast};
    return take_message(this_thread_queue, filter, pqmsg, fl == PM_REMOVE) ? TRUE : FALSE;
}

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg)
{
    if (pqmsg == nullptr)
        return 0;
    return WinSendMsg(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}
