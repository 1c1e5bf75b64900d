// DosCreateThread and DosWaitThread on pthreads. OS/2 thread ids are small
// numbers: slot i of the table is thread i + 2, and a slot is free again once
// its thread has been waited for.
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <latch>
#include <mutex>

#include "platform/os2/doscalls.h"
#include "platform/os2/os2_seams.h"
#include "platform/os2/thread_ids.h"

std::atomic<APIRET> os2_thread_refusal{NO_ERROR};

namespace {

constexpr TID FIRST_CREATED_THREAD = FIRST_THREAD + 1;
constexpr std::size_t MAX_THREADS = 64;

// The thread calls into Qt and the C library, and sanitizer builds use far
// more stack than OS/2 programs planned for: never less than the host's usual
// thread stack. Pages are only used on first touch, so this costs address
// space only.
constexpr std::size_t MIN_HOST_STACK = 8u << 20;

struct thread_slot {
    bool in_use = false;
    bool being_waited_for = false;
    pthread_t handle{};
    std::atomic<pid_t> kernel_id{0};
    std::atomic<bool> ended{false};
};

std::mutex table_lock;
std::array<thread_slot, MAX_THREADS> table;

// The creator's scheduling class, which an OS/2 thread starts in.
struct creator_class {
    int policy;
    sched_param param;
};

creator_class class_of_caller()
{
    creator_class c{sched_getscheduler(0), {}};
    sched_getparam(0, &c.param);
    return c;
}

// Handed to the new thread; lives on the creator's stack until `started`.
struct start_request {
    thread_slot* slot;
    PFNTHREAD pfn;
    std::uintptr_t param;
    creator_class creator;
    std::latch started{1};
};

void* thread_start(void* arg)
{
    auto* request = static_cast<start_request*>(arg);
    thread_slot* slot = request->slot;
    const PFNTHREAD pfn = request->pfn;
    const std::uintptr_t param = request->param;
    slot->kernel_id.store(gettid(), std::memory_order_release);
    // A real-time creator's threads start at the regular class (reset on
    // fork); an OS/2 thread takes its creator's class, as on OS/2.
    if (request->creator.policy >= 0)
        sched_setscheduler(0, request->creator.policy, &request->creator.param);
    request->started.count_down();  // the request is gone after this
    pfn(param);
    slot->ended.store(true, std::memory_order_release);
    return nullptr;
}

std::size_t stack_size_for(ULONG cbStack)
{
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t wanted = std::max<std::size_t>(cbStack, MIN_HOST_STACK);
    return (wanted + page - 1) / page * page;
}

thread_slot* slot_of(TID tid)
{
    if (tid < FIRST_CREATED_THREAD || tid - FIRST_CREATED_THREAD >= MAX_THREADS)
        return nullptr;
    thread_slot& slot = table[tid - FIRST_CREATED_THREAD];
    return slot.in_use ? &slot : nullptr;
}

// Takes a free slot and its thread id, under table_lock.
thread_slot* claim_slot(TID* tid)
{
    for (std::size_t i = 0; i < MAX_THREADS; ++i) {
        thread_slot& slot = table[i];
        if (slot.in_use)
            continue;
        slot.in_use = true;
        slot.being_waited_for = false;
        slot.kernel_id.store(0);
        slot.ended.store(false);
        *tid = static_cast<TID>(i) + FIRST_CREATED_THREAD;
        return &slot;
    }
    return nullptr;
}

}  // namespace

// There is no DosResumeThread here, so a suspended start is refused.
APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, std::uintptr_t param, ULONG flag, ULONG cbStack)
{
    if (ptid == nullptr || pfn == nullptr || (flag & CREATE_SUSPENDED) != 0)
        return ERROR_INVALID_PARAMETER;
    if (const APIRET failure = os2_thread_refusal.load())
        return failure;

    TID tid = 0;
    thread_slot* slot = nullptr;
    {
        std::lock_guard<std::mutex> hold(table_lock);
        slot = claim_slot(&tid);
    }
    if (slot == nullptr)
        return ERROR_MAX_THRDS_REACHED;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_size_for(cbStack));
    start_request request{slot, pfn, param, class_of_caller()};
    pthread_t handle{};
    const int failed = pthread_create(&handle, &attributes, thread_start, &request);
    pthread_attr_destroy(&attributes);

    std::lock_guard<std::mutex> hold(table_lock);
    if (failed != 0) {
        slot->in_use = false;
        return failed == EAGAIN ? ERROR_MAX_THRDS_REACHED : ERROR_NOT_ENOUGH_MEMORY;
    }
    slot->handle = handle;
    *ptid = tid;
    // Wait for the kernel id, so that DosSetPriority can reach the thread at
    // once. The thread does not take table_lock before it has counted down.
    request.started.wait();
    return NO_ERROR;
}

APIRET DosWaitThread(PTID ptid, ULONG option)
{
    if (ptid == nullptr || (option != DCWW_WAIT && option != DCWW_NOWAIT))
        return ERROR_INVALID_PARAMETER;
    thread_slot* slot = nullptr;
    {
        std::lock_guard<std::mutex> hold(table_lock);
        slot = slot_of(*ptid);
        if (slot == nullptr || slot->being_waited_for || pthread_equal(slot->handle, pthread_self()))
            return ERROR_INVALID_THREADID;
        if (option == DCWW_NOWAIT && !slot->ended.load(std::memory_order_acquire))
            return ERROR_THREAD_NOT_TERMINATED;
        slot->being_waited_for = true;
    }
    pthread_join(slot->handle, nullptr);
    std::lock_guard<std::mutex> hold(table_lock);
    slot->in_use = false;
    return NO_ERROR;
}

pid_t kernel_thread_id(TID tid)
{
    if (tid == FIRST_THREAD)
        return getpid();
    std::lock_guard<std::mutex> hold(table_lock);
    const thread_slot* slot = slot_of(tid);
    if (slot == nullptr || slot->ended.load(std::memory_order_acquire))
        return 0;
    return slot->kernel_id.load(std::memory_order_acquire);
}

bool is_os2_thread(pid_t kernel_id)
{
    std::lock_guard<std::mutex> hold(table_lock);
    for (const thread_slot& slot : table) {
        if (slot.in_use && !slot.ended.load(std::memory_order_acquire) &&
            slot.kernel_id.load(std::memory_order_acquire) == kernel_id)
            return true;
    }
    return false;
}
