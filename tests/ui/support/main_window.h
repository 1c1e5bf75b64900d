// The main window as display start-up makes it: a frame with menu and icon
// whose client, of class "QuickCam Window", runs main_window_proc, with the
// display record in window word 0, DIVE open and the image buffer over
// frame_buffer, sized for a 1:1 picture. Needs camera and frame_buffer.
#pragma once

#include <vector>

#include "core/viewer_data.h"

namespace ui_test {

// A camera record with the default settings (160 x 120, 4 bits per pixel,
// brightness 135, contrast 200, white balance 128) and a zeroed frame
// buffer, without port access: for tests that scan nothing.
class PlainCamera {
public:
    PlainCamera();
    ~PlainCamera();
    PlainCamera(const PlainCamera&) = delete;
    PlainCamera& operator=(const PlainCamera&) = delete;
};

struct Posted {
    ULONG msg;
    USHORT command;  // low 16 bits of mp1 of a WM_COMMAND, else 0
    bool operator==(const Posted&) const = default;
};

class MainWindow {
public:
    // store_viewer false: window word 0 stays 0, as during creation.
    explicit MainWindow(bool store_viewer = true);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    viewer_data* viewer() { return &data_; }
    HWND frame() const { return data_.frame_window; }
    HWND client() const { return data_.client_window; }

    MRESULT send(ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID);
    MRESULT command(USHORT id);
    // A WM_CHAR for the virtual key; flags adds KC_KEYUP or KC_PREVDOWN.
    MRESULT key(USHORT virtual_key, USHORT flags = 0);

    // The messages queued on this thread, oldest first, taken off the queue
    // (title copies released).
    std::vector<Posted> take_posted();
    // Dispatches the queued messages, as the message loop would.
    void dispatch_posted();

private:
    viewer_data data_{};
};

}  // namespace ui_test
