// Finds the thread that drives the camera once start-up is over. A gate put
// in front of the port-access driver's own catches the next port access,
// hands it on unchanged, tells which thread made it and steps aside, so the
// accesses after it reach the driver's gate directly and cost nothing extra.
#pragma once

#include <pthread.h>

namespace bench {

// After io_init, while no other thread touches the port. on_thread runs
// once, on the thread of the next port access.
void catch_next_port_thread(void (*on_thread)());

// That thread, once caught.
bool port_thread_caught();
pthread_t port_thread();

}  // namespace bench
