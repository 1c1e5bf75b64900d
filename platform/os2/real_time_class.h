// Leaving a real-time class, for the threads that the stand-in or a library
// starts (the presenting threads, the PipeWire thread). Such a thread takes
// the class of the thread that started it, and the first thread runs in a
// real-time class while the program starts; none of them is an OS/2 thread
// the program asked to be time-critical.
#pragma once

// Called on the thread itself: a real-time class (SCHED_FIFO or SCHED_RR)
// becomes the regular one; any other class is left as it is.
void leave_real_time_class();
