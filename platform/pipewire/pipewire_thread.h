// The process's one PipeWire thread and context, made at the first need
// and kept to the end of the process; every video source adds its own
// sources, connection and streams to them and takes them away again.
//
// They are never stopped, because the PipeWire of Debian 12 (0.3.65) can
// lose the stop of a context's data thread that comes right after the
// context was made: before that thread has entered its loop, the stop is
// carried out on the stopping thread, and a data thread that looked at its
// "running" flag just before then waits in epoll_wait for ever, and the
// stopping thread in pthread_join with it (seen with a video source set up
// and closed at once; the same would hang a program ending right after its
// start).
#pragma once

struct pw_context;
struct pw_thread_loop;

namespace pipewire_host {

// The thread loop, running from the first call on; nullptr when PipeWire
// could not give it (then never again).
pw_thread_loop* process_thread_loop();

// On the PipeWire thread: the context on its loop, made at the first call;
// nullptr when PipeWire could not make one (then tried again next time).
pw_context* process_context();

}  // namespace pipewire_host
