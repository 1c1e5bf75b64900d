// The process's one PipeWire thread and context, made at the first need
// and kept to the end of the process; every video source adds its own
// sources, connection and streams to them and takes them away again.
//
// They are never stopped, because the PipeWire of Debian 12 (0.3.65) can
// lose the stop of a context's data thread that comes right after the
// context was made: the stop runs in the caller while the new thread has
// not yet entered its loop, and the thread then waits in epoll_wait for
// ever, and the caller in pthread_join with it (a video source set up and
// closed at once, or a program that ends soon after it started).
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
