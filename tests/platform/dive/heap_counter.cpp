#include "heap_counter.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HEAP_COUNTER_OFF 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HEAP_COUNTER_OFF 1
#endif
#endif

namespace {

std::atomic<std::uint64_t> allocations{0};
thread_local bool counting = false;

void note()
{
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

#ifndef HEAP_COUNTER_OFF
// glibc's allocator under its own names; the test program's malloc takes
// the place of the C library's for every library in the process.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t size)
{
    note();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    note();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size)
{
    note();
    return __libc_realloc(p, size);
}
}
#endif

namespace dive_testing {

bool heap_counting_available()
{
#ifdef HEAP_COUNTER_OFF
    return false;
#else
    return true;
#endif
}

void count_heap_allocations(bool on)
{
    counting = on;
}

std::uint64_t heap_allocations()
{
    return allocations.load();
}

}  // namespace dive_testing
