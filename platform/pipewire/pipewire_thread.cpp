#include "platform/pipewire/pipewire_thread.h"

#include <pipewire/context.h>
#include <pipewire/pipewire.h>
#include <pipewire/thread-loop.h>

#include "platform/os2/real_time_class.h"

namespace pipewire_host {
namespace {

constexpr const char* THREAD_NAME = "marvolin2-pipewire";

pw_thread_loop* start_thread_loop()
{
    pw_init(nullptr, nullptr);
    pw_thread_loop* loop = pw_thread_loop_new(THREAD_NAME, nullptr);
    if (loop != nullptr && pw_thread_loop_start(loop) < 0) {
        pw_thread_loop_destroy(loop);  // never started: nothing to stop
        loop = nullptr;
    }
    return loop;
}

pw_context* context = nullptr;  // the PipeWire thread's own

}  // namespace

pw_thread_loop* process_thread_loop()
{
    // Made once, by whichever thread comes first; never destroyed.
    static pw_thread_loop* const loop = start_thread_loop();
    return loop;
}

pw_context* process_context()
{
    if (context == nullptr) {
        // The thread loop inherits its creator's class; a real-time one is
        // not for it, nor for the data thread that the context starts.
        leave_real_time_class();
        context = pw_context_new(pw_thread_loop_get_loop(process_thread_loop()), nullptr, 0);
    }
    return context;
}

}  // namespace pipewire_host
