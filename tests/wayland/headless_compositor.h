// A private headless Wayland compositor for tests: weston on its headless
// backend (pixman renderer, screenshots through weston-screenshooter, no
// input devices at all) or sway on wlroots' headless backend (keys through a
// virtual keyboard with wtype, screenshots through grim). Each one has a
// runtime directory of its own, so it meets no other compositor or client,
// and clients reach it by the absolute path of its socket.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/x_windows.h"
#include "tests/support/scratch_directory.h"

namespace wayland_test {

enum class Compositor { weston, sway };

// A window as sway shows it: its title, and where its contents (without
// sway's title bar and border) are on the output, in surface units.
struct ShownWindow {
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
};

constexpr int output_width = 1024;
constexpr int output_height = 768;

// Why this compositor cannot be run here (a tool that is not installed, no
// user to run sway as when the test runs as root, a thread-sanitizer
// build), or nothing.
std::optional<std::string> why_unavailable(Compositor kind);

class HeadlessCompositor {
public:
    // An output of output_width x output_height at this scale (device
    // pixels per surface unit). Throws when the compositor does not come up.
    explicit HeadlessCompositor(Compositor kind, int scale = 1);
    HeadlessCompositor(const HeadlessCompositor&) = delete;
    HeadlessCompositor& operator=(const HeadlessCompositor&) = delete;
    ~HeadlessCompositor();

    // The environment a client of this compositor runs with: WAYLAND_DISPLAY
    // (the socket's path), a runtime directory of the client's own, Qt on
    // Wayland, and no X display to fall back on.
    std::vector<std::string> client_environment() const;
    // Sets the same in this process, for a client in it.
    void become_client() const;

    // The whole output in device pixels, as the compositor shows it.
    std::optional<e2e::Screenshot> screenshot() const;
    // sway: presses and releases the key (an XKB key name) on the focused
    // window. False when the tool fails.
    bool press(const std::string& key) const;
    // sway: the windows it shows, in its own order.
    std::vector<ShownWindow> windows() const;
    // sway: runs one of its commands (on the focused window, unless it
    // names another), as a user's key binding would. False when it fails.
    bool command(const std::string& sway_command) const;

private:
    void start_weston(int scale);
    void start_sway(int scale);
    void wait_for_socket(const std::string& name);
    std::vector<std::string> tool_environment() const;
    // sway: its IPC socket, or "".
    std::string ipc_socket() const;

    Compositor kind_;
    test_support::ScratchDirectory dir_{"compositor"};   // the compositor's runtime directory and files
    test_support::ScratchDirectory client_dir_{"client"};  // the clients' runtime directory
    std::filesystem::path socket_;
    std::unique_ptr<e2e::ChildProcess> server_;
    std::unique_ptr<e2e::ChildProcess> keyboard_;  // sway: keeps a keyboard on the seat
};

// The part of a shot at (x, y), width x height.
e2e::Screenshot crop(const e2e::Screenshot& shot, int x, int y, int width, int height);
// Where the top-left corner of the picture is in the shot, if it is there:
// the first place whose pixels equal picture's, pixel for pixel.
std::optional<std::pair<int, int>> find_picture(const e2e::Screenshot& shot, const e2e::Screenshot& picture);

}  // namespace wayland_test
