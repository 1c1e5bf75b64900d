// A display record as the display layer sets it up, for driving the capture
// loop one pass at a time: a frame window on this thread's queue that
// receives the capture loop's posts, a DIVE instance, and an image buffer
// over frame_buffer. Needs the simulated camera (frame_buffer) first.
#pragma once

#include <string>
#include <vector>

#include "core/viewer_data.h"

namespace capture_test {

// The anchor block and this thread's message queue, made once per process.
HAB test_anchor_block();

class CaptureViewer {
public:
    CaptureViewer();
    ~CaptureViewer();
    CaptureViewer(const CaptureViewer&) = delete;
    CaptureViewer& operator=(const CaptureViewer&) = delete;

    viewer_data* viewer() { return &data_; }
    // The title texts posted so far (frame-rate reports and news), oldest
    // first; their copies are released, the other queued messages dropped.
    std::vector<std::string> take_titles();
    // Blitting to the whole image, unstretched.
    void set_up_blitter();

private:
    viewer_data data_{};
    HWND client_ = NULLHANDLE;
};

}  // namespace capture_test
