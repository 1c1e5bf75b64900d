/*
 * Puts its own malloc family in front of the C library's: an entry that hands out memory first
 * calls note_allocation, then passes the request to a __libc_ function. A thread counts only once
 * it has tagged itself through a thread-local flag, while the totals are relaxed atomics shared by
 * the process. The nothrow array new raises one more flag around its call to malloc, which tells
 * its requests from the rest.
 */
#include "bench/allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>

// The C library's allocator under the names it keeps for replacements.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

// Plain thread-locals of the executable: reaching them allocates nothing.
thread_local bool counted_camera = false;
thread_local bool counted_gui = false;
thread_local bool making_report_copy = false;

std::atomic<std::uint64_t> all_allocations{0};
std::atomic<std::uint64_t> report_copy_allocations{0};
std::atomic<std::uint64_t> gui_allocations{0};

// Runs inside malloc, so nothing here may allocate, or it would call itself again. A nothrow array
// new on the camera thread adds one to both all_allocations and report_copy_allocations.
void note_allocation()
{
    if (counted_gui)
        gui_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!counted_camera)
        return;
    all_allocations.fetch_add(1, std::memory_order_relaxed);
    if (making_report_copy)
        report_copy_allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

namespace bench {

void count_allocations_of_this_thread(CountedThread as)
{
    (as == CountedThread::camera ? counted_camera : counted_gui) = true;
}

AllocationCounts allocation_counts()
{
    // Three separate loads, not one snapshot: while counted threads still allocate, the figures
    // may belong to slightly different moments.
    return {all_allocations.load(std::memory_order_relaxed),
            report_copy_allocations.load(std::memory_order_relaxed),
            gui_allocations.load(std::memory_order_relaxed)};
}

}  // namespace bench

extern "C" {

void* malloc(std::size_t size)
{
    note_allocation();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    note_allocation();
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    // Counts as one allocation whether or not the block moves.
    note_allocation();
    return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    note_allocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    note_allocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size)
{
    note_allocation();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *block = p;
    return 0;
}

void free(void* block)
{
    // The blocks handed out above come from the C library's allocator, so they go back there.
    __libc_free(block);
}

}  // extern "C"

// operator new and its array form reach malloc above; only this one is told apart.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    making_report_copy = true;
    void* p = malloc(size != 0 ? size : 1);  // a distinct address even for no bytes
    making_report_copy = false;
    return p;
}
