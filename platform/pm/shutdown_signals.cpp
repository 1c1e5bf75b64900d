#include "platform/pm/shutdown_signals.h"

#include <csignal>
#include <iterator>
#include <memory>

#include "platform/pm/frame_window.h"
#include "platform/pm/message_queue.h"
#include "platform/pm/wake_channel.h"

namespace pm_host {
namespace {

constexpr int SHUTDOWN_SIGNALS[] = {SIGINT, SIGTERM};

// The handler only writes to the channel; the GUI thread does the rest.
std::unique_ptr<WakeChannel> channel;
struct sigaction previous[std::size(SHUTDOWN_SIGNALS)];
volatile std::sig_atomic_t last_signal = SIGTERM;

void on_signal(int number)
{
    last_signal = number;
    if (channel)
        channel->signal();
}

// On the GUI thread: close the main window; without one, end the message
// loop; without a loop, end as the signal would have.
void close_main_window()
{
    const HWND frame = first_frame_window();
    if (frame != NULLHANDLE && WinPostMsg(frame, WM_CLOSE, MPVOID, MPVOID))
        return;
    if (current_queue() != NULLHANDLE && WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID))
        return;
    remove_shutdown_signals();
    std::raise(last_signal);
}

}  // namespace

void install_shutdown_signals()
{
    channel = std::make_unique<WakeChannel>(close_main_window);
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(SHUTDOWN_SIGNALS); ++i)
        sigaction(SHUTDOWN_SIGNALS[i], &action, &previous[i]);
}

void remove_shutdown_signals()
{
    if (!channel)
        return;
    for (std::size_t i = 0; i < std::size(SHUTDOWN_SIGNALS); ++i)
        sigaction(SHUTDOWN_SIGNALS[i], &previous[i], nullptr);
    channel.reset();
}

}  // namespace pm_host
