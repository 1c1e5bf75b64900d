#include "tests/e2e/x_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

namespace e2e {

namespace {

// The descriptor number on which Xvfb writes the display number it took.
constexpr int display_fd_in_server = 9;
constexpr int server_start_timeout_ms = 15000;

// Windows come and go while a test looks at them; a request about a window
// that has just gone away is not a reason to end the test run.
int ignore_x_errors(Display*, XErrorEvent*)
{
    return 0;
}

std::string read_display_number(int fd)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(server_start_timeout_ms);
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char c[64];
        const ssize_t n = read(fd, c, sizeof c);
        if (n <= 0)
            break;
        text.append(c, static_cast<std::size_t>(n));
    }
    const auto end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(0, end);
}

}  // namespace

XServer::XServer(int depth, int width, int height)
{
    XSetErrorHandler(ignore_x_errors);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (fds[1] == display_fd_in_server) {
        const int moved = fcntl(fds[1], F_DUPFD_CLOEXEC, display_fd_in_server + 1);
        close(fds[1]);
        fds[1] = moved;
    }

    SpawnRequest request;
    request.argv = {"Xvfb", "-displayfd", std::to_string(display_fd_in_server), "-screen", "0",
                    std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth),
                    "-nolisten", "tcp", "-noreset"};
    request.pass_fd = fds[1];
    request.pass_as = display_fd_in_server;
    server_ = std::make_unique<ChildProcess>(request);
    close(fds[1]);
    const std::string number = read_display_number(fds[0]);
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not report a display number (is the xvfb package installed?)");
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    if (!display_)
        throw std::runtime_error("cannot connect to Xvfb on " + name_);
}

XServer::~XServer()
{
    if (display_)
        XCloseDisplay(display_);
    // Xvfb ends cleanly on SIGTERM; the child's destructor kills it otherwise.
    server_->send_signal(SIGTERM);
    server_->wait_for_exit(std::chrono::seconds(5));
}

}  // namespace e2e
