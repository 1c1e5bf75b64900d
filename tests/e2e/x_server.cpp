#include "tests/e2e/x_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "tests/e2e/wait_until.h"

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

constexpr auto window_manager_start_timeout = std::chrono::seconds(15);

// Where Debian keeps twm's stock configuration (twm reads it when the user
// has no .twmrc of their own).
constexpr const char* stock_twm_config_path = "/etc/X11/twm/system.twmrc";

// twm as a user would have it: focus follows the mouse (twm's own way),
// windows go where the program puts them without asking for a click,
// dialogs get title bars too, and only the server's built-in font is used.
constexpr const char* twm_config = R"(UsePPosition "on"
RandomPlacement
NoGrabServer
DecorateTransients
TitleFont "fixed"
MenuFont "fixed"
IconFont "fixed"
ResizeFont "fixed"
IconManagerFont "fixed"
)";

// A window manager has taken over the screen once some client redirects
// the structure requests of the root window.
bool screen_is_managed(Display* display)
{
    XWindowAttributes a;
    return XGetWindowAttributes(display, DefaultRootWindow(display), &a) &&
           (a.all_event_masks & SubstructureRedirectMask) != 0;
}

std::string write_temporary_file(const char* text)
{
    char path[] = "/tmp/marvolin2-e2e-twmrc-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        throw std::runtime_error("cannot write the twm configuration");
    const ssize_t length = static_cast<ssize_t>(std::strlen(text));
    const bool written = write(fd, text, static_cast<std::size_t>(length)) == length;
    close(fd);
    if (!written)
        throw std::runtime_error("cannot write the twm configuration");
    return path;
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

WindowManager window_manager_from_environment()
{
    const char* name = std::getenv("E2E_WINDOW_MANAGER");
    return name != nullptr && std::strcmp(name, "twm") == 0 ? WindowManager::twm : WindowManager::none;
}

XServer::XServer(WindowManager window_manager, int depth, int width, int height, ServerReset reset)
    : window_manager_(window_manager)
{
    if (reset == ServerReset::after_last_client && window_manager != WindowManager::none)
        throw std::invalid_argument("a window manager is a client: the server would never reset");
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
                    "-nolisten", "tcp"};
    if (reset == ServerReset::never)
        request.argv.push_back("-noreset");
    request.pass_fd = fds[1];
    request.pass_as = display_fd_in_server;
    server_ = std::make_unique<ChildProcess>(request);
    close(fds[1]);
    const std::string number = read_display_number(fds[0]);
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not report a display number (is the xvfb package installed?)");
    name_ = ":" + number;
    if (reset == ServerReset::after_last_client)
        return;
    display_ = XOpenDisplay(name_.c_str());
    if (!display_)
        throw std::runtime_error("cannot connect to Xvfb on " + name_);
    if (window_manager_ != WindowManager::none)
        start_twm();
}

std::string XServer::stock_twm_config()
{
    return access(stock_twm_config_path, R_OK) == 0 ? stock_twm_config_path : "";
}

void XServer::start_twm()
{
    std::string config;
    if (window_manager_ == WindowManager::twm_stock) {
        config = stock_twm_config();
        if (config.empty())
            throw std::runtime_error(std::string("no stock twm configuration at ") + stock_twm_config_path);
    } else {
        twm_config_ = write_temporary_file(twm_config);
        config = twm_config_;
    }
    SpawnRequest request;
    request.argv = {"twm", "-display", name_, "-f", config};
    twm_ = std::make_unique<ChildProcess>(request);
    const bool managed = wait_until([&] { return screen_is_managed(display_) || !twm_->running(); },
                                    window_manager_start_timeout);
    if (!managed || !twm_->running())
        throw std::runtime_error("twm did not take over the screen (are the twm and xfonts-75dpi packages "
                                 "installed?)");
}

XServer::~XServer()
{
    if (twm_) {
        twm_->send_signal(SIGTERM);
        // twm waiting for a click to place a window holds the server and
        // hears no signal: it is killed, so that the server answers again.
        if (!twm_->wait_for_exit(std::chrono::seconds(5)))
            twm_->kill_and_reap();
    }
    if (!twm_config_.empty())
        unlink(twm_config_.c_str());
    if (display_)
        XCloseDisplay(display_);
    // Xvfb ends cleanly on SIGTERM; the child's destructor kills it otherwise.
    server_->send_signal(SIGTERM);
    server_->wait_for_exit(std::chrono::seconds(5));
}

}  // namespace e2e
