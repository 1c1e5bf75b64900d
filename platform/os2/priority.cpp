// DosSetPriority on the host scheduler. The classes map to policies:
//   idle time      SCHED_IDLE
//   regular,
//   foreground server  SCHED_OTHER (the delta is not mapped: raising a nice
//                  value back needs privileges the program does not have)
//   time critical  SCHED_RR at the lowest real-time priority, when the process
//                  may use it; otherwise the thread is left as it is
// PRTYS_PROCESS and PRTYS_PROCESSTREE reach every thread of this process.
// Refusals by the host are not errors: the program never examines the result.
//
// Threads the program did not create (Qt's, the stand-in's own) are no OS/2
// threads and never run in a real-time class: a time-critical thread is set
// to reset on fork, so a thread it starts begins at the regular class (an
// OS/2 thread from DosCreateThread takes its creator's class on purpose),
// and when the first thread changes to the idle or regular class those
// threads follow it.
#include <dirent.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/os2/doscalls.h"
#include "platform/os2/os2_seams.h"
#include "platform/os2/thread_ids.h"

std::atomic<priority_watch> os2_priority_watch{nullptr};

namespace {

constexpr LONG MAX_DELTA = 31;
constexpr ULONG CALLER = 0;
constexpr int TIME_CRITICAL_PRIORITY = 1;  // above every normal thread, below the system's own
constexpr const char* OWN_THREADS_DIR = "/proc/self/task";
// Threads started by a real-time thread begin at SCHED_OTHER.
constexpr int RESET_ON_FORK = SCHED_RESET_ON_FORK;

struct host_policy {
    int policy;
    int priority;
};

bool policy_of(ULONG priority_class, host_policy* out)
{
    switch (priority_class) {
    case PRTYC_IDLETIME:
        *out = {SCHED_IDLE, 0};
        return true;
    case PRTYC_REGULAR:
    case PRTYC_FOREGROUNDSERVER:
        *out = {SCHED_OTHER, 0};
        return true;
    case PRTYC_TIMECRITICAL:
        *out = {SCHED_RR | RESET_ON_FORK, TIME_CRITICAL_PRIORITY};
        return true;
    default:
        return false;
    }
}

// False only when the thread no longer exists. EPERM (a real-time policy
// without the right to it, or SCHED_IDLE -> SCHED_OTHER beyond RLIMIT_NICE)
// leaves the thread as it was.
bool apply(pid_t kernel_id, host_policy policy)
{
    const sched_param param{policy.priority};
    return sched_setscheduler(kernel_id, policy.policy, &param) == 0 || errno != ESRCH;
}

bool is_real_time(host_policy policy)
{
    const int base = policy.policy & ~RESET_ON_FORK;
    return base == SCHED_RR || base == SCHED_FIFO;
}

// Every thread of the process, or those that pass the filter.
template <class Filter>
void apply_to_threads(host_policy policy, Filter wanted)
{
    DIR* threads = opendir(OWN_THREADS_DIR);
    if (threads == nullptr)
        return;
    while (const dirent* entry = readdir(threads)) {
        const pid_t kernel_id = static_cast<pid_t>(std::atoi(entry->d_name));
        if (kernel_id > 0 && wanted(kernel_id))
            apply(kernel_id, policy);  // a thread that just ended is no matter
    }
    closedir(threads);
}

// The threads that follow the first thread: neither it nor an OS/2 thread.
bool is_helper_thread(pid_t kernel_id)
{
    return kernel_id != getpid() && !is_os2_thread(kernel_id);
}

}  // namespace

APIRET DosSetPriority(ULONG scope, ULONG ulClass, LONG delta, ULONG id)
{
    const priority_watch watch = os2_priority_watch.load(std::memory_order_acquire);
    const bool wanted = watch == nullptr || watch(scope, ulClass, delta, id);
    if (delta < -MAX_DELTA || delta > MAX_DELTA || ulClass > PRTYC_FOREGROUNDSERVER)
        return ERROR_INVALID_PARAMETER;

    pid_t thread = 0;
    switch (scope) {
    case PRTYS_THREAD:
        thread = id == CALLER ? gettid() : kernel_thread_id(id);
        if (thread == 0)
            return ERROR_INVALID_THREADID;
        break;
    case PRTYS_PROCESS:
    case PRTYS_PROCESSTREE:
        if (id != CALLER && id != static_cast<ULONG>(getpid()))
            return ERROR_INVALID_PARAMETER;  // other processes are not ours to steer
        break;
    default:
        return ERROR_INVALID_PARAMETER;
    }

    host_policy policy{};
    if (!policy_of(ulClass, &policy) || !wanted)
        return NO_ERROR;  // PRTYC_NOCHANGE: only the delta, which is not mapped
    if (scope != PRTYS_THREAD) {
        apply_to_threads(policy, [](pid_t) { return true; });
        return NO_ERROR;
    }
    if (!apply(thread, policy))
        return ERROR_INVALID_THREADID;
    if (thread == getpid() && !is_real_time(policy))
        apply_to_threads(policy, is_helper_thread);
    return NO_ERROR;
}
