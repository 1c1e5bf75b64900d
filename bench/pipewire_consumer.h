// A program reading the camera through PipeWire while a benchmark measures
// the viewer: gst-launch-1.0 pipewiresrc target-object=marvolin2 !
// video/x-raw,format=GRAY8 ! fakesink, as a child process. It needs a
// PipeWire session; tools/bench runs these benchmarks in a private one
// (tools/pipewire-session).
#pragma once

#include <cstdint>

#include "bench/child_process.h"

namespace bench {

// Waits until this process's video source is known to the daemon; ends
// this process when it is not within a few seconds.
void wait_for_camera_node();

class PipeWireConsumer {
public:
    // Starts the consumer and waits until it reads: the video source has
    // sent it a few buffers. Ends this process when it does not.
    PipeWireConsumer();
    PipeWireConsumer(const PipeWireConsumer&) = delete;
    PipeWireConsumer& operator=(const PipeWireConsumer&) = delete;
    ~PipeWireConsumer();

private:
    Child child_;
};

}  // namespace bench
