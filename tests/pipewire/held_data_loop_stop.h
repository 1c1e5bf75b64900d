// The interleaving in which the PipeWire of Debian 12 (0.3.65) loses the
// stop of a context's data thread, made certain. A context starts its data
// thread when it is made; a stop that comes before that thread has entered
// its loop is carried out on the stopping thread (it sets "running" to
// false there), and a data thread that read "running" just before then
// waits in epoll_wait for ever, and the stopping thread in pthread_join
// with it.
//
// A PipeWire logger for the whole process holds each new data thread at
// its start (for a moment at most), and a stop carried out on another
// thread until the data thread has gone on and sleeps in its loop: then a
// context destroyed right after it was made hangs every time. A program
// that never stops a data thread so soon never meets it.
#pragma once

namespace pipewire_testing {

// What the hold needs in the environment of the process: PipeWire's debug
// messages, which a context made later leaves on only while this is set.
constexpr const char* DEBUG_SETTING = "PIPEWIRE_DEBUG";

// Once, before anything else of PipeWire in the process.
void hold_data_loop_stops();

}  // namespace pipewire_testing
