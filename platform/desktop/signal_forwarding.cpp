/*
 * Installs one handler for the ending signals, which records that one arrived and sends it on to
 * the current target. The handler shares just two flags with the rest of the code, both of a type
 * that a handler may access safely.
 */
#include "platform/desktop/signal_forwarding.h"

#include <signal.h>

namespace desktop {
namespace {

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

volatile sig_atomic_t target = 0;
volatile sig_atomic_t requested = 0;

bool typed_at_the_terminal(int number, const siginfo_t* info)
{
    return (number == SIGINT || number == SIGQUIT) && info->si_code == SI_KERNEL;
}

void on_signal(int number, siginfo_t* info, void*)
{
    requested = 1;
    // A target of 0 must not reach kill, which would signal the supervisor's own process group.
    if (target > 0 && !typed_at_the_terminal(number, info))
        kill(static_cast<pid_t>(target), number);
}

}  // namespace

void forward_ending_signals()
{
    struct sigaction action {};
    action.sa_sigaction = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    for (const int number : ENDING_SIGNALS)
        sigaction(number, &action, nullptr);
}

void stop_forwarding()
{
    for (const int number : ENDING_SIGNALS)
        signal(number, SIG_DFL);
}

void set_signal_target(pid_t pid) { target = static_cast<sig_atomic_t>(pid); }

bool ending_requested() { return requested != 0; }

}  // namespace desktop
