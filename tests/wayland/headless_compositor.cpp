/*
 * Starts weston or sway as a headless child process, waits until its Wayland socket takes a
 * connection, and lets tests look at and drive what it shows. The wait stores the socket's path,
 * and the client environment, the tools' environment and through them screenshots, key presses and
 * sway commands depend on it. The compositor has one runtime directory and its clients another,
 * where screenshots are also written. Sway's windows are read from the JSON tree that swaymsg
 * prints, while cropping and picture search work only on pixels already in memory.
 */
#include "tests/wayland/headless_compositor.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/e2e/wait_until.h"

namespace wayland_test {
namespace {

constexpr auto start_timeout = std::chrono::seconds(20);
// The name is looked up below XDG_RUNTIME_DIR, which start_weston points at dir_, so it does not
// meet a socket in the caller's own runtime directory.
constexpr const char* weston_socket = "marvolin2-weston";
constexpr const char* socket_prefix = "wayland-";
// The lock file lies beside the socket and shares its prefix: wayland-1 and wayland-1.lock.
constexpr const char* lock_suffix = ".lock";
constexpr const char* ipc_prefix = "sway-ipc.";
// sway will not run as root; a test run as root runs it as this user.
constexpr const char* unprivileged_user = "nobody";
// Long enough to outlast any test; the keyboard goes with the process.
constexpr const char* keyboard_hold_ms = "3600000";
// On wtype's command line the key follows the sleep, so it is not pressed until the hour (3600000
// ms) is over.
constexpr const char* keyboard_hold_key = "Shift_L";

// Set or cleared for the compositor, so that the caller's own desktop
// changes nothing.
const std::vector<std::string> desktop_variables = {
    "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR", "SWAYSOCK", "QT_QPA_PLATFORM",
    "XDG_CONFIG_HOME", "HOME", "WLR_BACKENDS", "WLR_RENDERER", "WLR_LIBINPUT_NO_DEVICES"};

// The copy is shallow: its strings still point into getpwnam's static storage, which a later call
// may overwrite. The numeric ids, which start_sway uses, are real copies.
std::optional<passwd> user_named(const char* name)
{
    const passwd* entry = getpwnam(name);
    if (entry == nullptr)
        return std::nullopt;
    return *entry;
}

// The sway configuration: one output, no X server, floating windows at the
// size they ask for (so that a picture shows at 1:1) with sway's title bar.
std::string sway_config(int scale)
{
    // HEADLESS-1 is the name wlroots gives its first headless output. The resolution counts
    // physical pixels, so scale 2 halves the logical width and height that windows are laid out
    // in.
    return "xwayland disable\n"
           "output HEADLESS-1 resolution " +
           std::to_string(output_width) + "x" + std::to_string(output_height) + " scale " +
           std::to_string(scale) +
           "\n"
           "default_floating_border normal 1\n"
           "for_window [app_id=\".*\"] floating enable\n"
           "focus_follows_mouse no\n";
}

// The socket file comes before the compositor listens on it: a client that
// connects in between is refused.
bool accepts_connections(const std::filesystem::path& socket_path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_path.string();
    // sun_path must also hold the terminating zero, hence >= here and the extra byte in the copy
    // below. With Linux's 108 bytes the longest path that fits has 107 characters.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Only the success of connect matters; the connection is closed at once without a word of the
    // protocol.
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// A binary PPM (P6, maxval 255) as the test's screenshots hold pixels.
std::optional<e2e::Screenshot> read_ppm(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    // Exactly one whitespace byte separates maxval from the pixels. Skipping whitespace in general
    // could swallow a first pixel byte that happens to have the value of a space or newline.
    in.get();
    if (!in || magic != "P6" || maxval != 255 || width <= 0 || height <= 0)
        return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 3);
    // A file shorter than its header promises fails here, so a partly written picture is not
    // returned.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    e2e::Screenshot shot;
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(static_cast<std::size_t>(width) * height);
    // Packs each pixel as 0x00RRGGBB: the bytes 0x12, 0x34, 0x56 become 0x123456.
    for (std::size_t i = 0; i < shot.pixels.size(); ++i)
        shot.pixels[i] =
            (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    return shot;
}

}  // namespace

// Returns nullopt when the compositor can be used, else a sentence fit for a skip message. It
// stops at the first obstacle, so a second missing tool shows up only once the first is there.
std::optional<std::string> why_unavailable(Compositor kind)
{
#if defined(__SANITIZE_THREAD__)
    // It reports Qt's own start-up on Wayland as soon as a window shows,
    // also with the DIVE presenting thread turned off: the locks that
    // libwayland-client and Qt's Wayland platform take and give back are
    // not followed by it.
    return std::string("ThreadSanitizer does not follow the locks of libwayland-client and Qt's Wayland platform");
#endif
    const std::vector<std::string> tools = kind == Compositor::weston
                                               ? std::vector<std::string>{"weston", "weston-screenshooter", "pngtopnm"}
                                               : std::vector<std::string>{"sway", "grim", "wtype", "setpriv"};
    for (const std::string& tool : tools)
        if (!e2e::on_path(tool))
            return tool + " is not installed (tools/ensure-deps installs it)";
    // The same lookup in start_sway throws; asking here first lets a caller learn of the missing
    // user without an exception.
    if (kind == Compositor::sway && geteuid() == 0 && !user_named(unprivileged_user))
        return std::string("sway does not run as root, and there is no user \"") + unprivileged_user +
               "\" to run it as";
    return std::nullopt;
}

// Returns only once the compositor accepts connections, and throws otherwise. After a throw the
// destructor does not run, but the members already built are destroyed, server_ among them.
HeadlessCompositor::HeadlessCompositor(Compositor kind, int scale) : kind_(kind)
{
    // Runtime directories are their owner's alone.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
    std::filesystem::permissions(client_dir_.path(), std::filesystem::perms::owner_all);
    if (kind == Compositor::weston)
        start_weston(scale);
    else
        start_sway(scale);
}

HeadlessCompositor::~HeadlessCompositor()
{
    // The keyboard is a client of the server, so it goes first; the explicit order does not depend
    // on how the members are declared.
    keyboard_.reset();
    server_.reset();
}

void HeadlessCompositor::start_weston(int scale)
{
    e2e::SpawnRequest request;
    // The pixman renderer keeps a picture of the output for screenshots;
    // --debug lets any client take them.
    request.argv = {"weston",
                    "--backend=headless-backend.so",
                    "--use-pixman",
                    "--no-config",
                    "--debug",
                    "--idle-time=0",
                    std::string("--socket=") + weston_socket,
                    "--width=" + std::to_string(output_width),
                    "--height=" + std::to_string(output_height),
                    "--scale=" + std::to_string(scale)};
    // The runtime directory must be dir_, because that is where wait_for_socket searches.
    request.env = e2e::environment_with(
        desktop_variables, {"XDG_RUNTIME_DIR=" + dir_.path().string(), "HOME=" + dir_.path().string()});
    request.output_path = (dir_ / "weston.log").string();
    server_ = std::make_unique<e2e::ChildProcess>(request);
    wait_for_socket(weston_socket);
}

void HeadlessCompositor::start_sway(int scale)
{
    const std::filesystem::path config = dir_ / "sway.config";
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // owner changes and sway reads it.
    std::ofstream(config) << sway_config(scale);
    e2e::SpawnRequest request;
    request.argv = {"sway", "--config", config.string()};
    if (geteuid() == 0) {
        const std::optional<passwd> user = user_named(unprivileged_user);
        if (!user)
            throw std::runtime_error("no user to run sway as");
        // Its runtime directory must be its own.
        if (chown(dir_.path().c_str(), user->pw_uid, user->pw_gid) != 0 ||
            chown(config.c_str(), user->pw_uid, user->pw_gid) != 0)
            throw std::runtime_error("cannot hand the runtime directory to " + std::string(unprivileged_user));
        // Put in front of sway's own arguments: setpriv changes the ids and then executes the rest
        // in the same process, so server_ still stands for sway itself. The kernel clears a
        // parent-death signal when the user id changes, so it is setpriv that has to set it.
        request.argv.insert(request.argv.begin(),
                            {"setpriv", "--reuid=" + std::to_string(user->pw_uid),
                             "--regid=" + std::to_string(user->pw_gid), "--clear-groups", "--pdeathsig=SIGKILL"});
    }
    request.env = e2e::environment_with(desktop_variables,
                                        {"XDG_RUNTIME_DIR=" + dir_.path().string(), "HOME=" + dir_.path().string(),
                                         "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"});
    request.output_path = (client_dir_ / "sway.log").string();
    server_ = std::make_unique<e2e::ChildProcess>(request);
    // Must come before the keyboard starts: tool_environment reads the socket_ that this call
    // fills in.
    wait_for_socket({});
    // Clients see a keyboard on the seat from their start: one that comes
    // only with a key press may miss it.
    e2e::SpawnRequest keyboard;
    keyboard.argv = {"wtype", "-s", keyboard_hold_ms, "-k", keyboard_hold_key};
    keyboard.env = tool_environment();
    keyboard_ = std::make_unique<e2e::ChildProcess>(keyboard);
}

// name empty: wlroots chooses the socket's name.
void HeadlessCompositor::wait_for_socket(const std::string& name)
{
    // Ends on either of two events, a usable socket or the death of the server, so a compositor
    // that fails at start is noticed without waiting out the timeout. The check after it tells the
    // two apart.
    const bool up = e2e::wait_until(
        [&] {
            std::error_code error;
            // With the error code a directory that cannot be read gives an empty loop instead of
            // an exception, and the next poll tries again.
            for (const auto& entry : std::filesystem::directory_iterator(dir_.path(), error)) {
                const std::string file = entry.path().filename().string();
                // Without a given name, wayland-1 matches and wayland-1.lock does not; with one,
                // the whole file name must be equal.
                const bool socket = name.empty() ? file.rfind(socket_prefix, 0) == 0 && !file.ends_with(lock_suffix)
                                                 : file == name;
                if (socket && entry.is_socket(error) && accepts_connections(entry.path()))
                    socket_ = entry.path();
            }
            return !socket_.empty() || !server_->running();
        },
        start_timeout);
    if (!up || socket_.empty())
        throw std::runtime_error("the headless compositor did not come up");
}

std::vector<std::string> HeadlessCompositor::client_environment() const
{
    // WAYLAND_DISPLAY carries the socket's path, not just its name. libwayland uses an absolute
    // path as it stands, which lets clients have a runtime directory of their own: the
    // compositor's may belong to another user.
    return {"WAYLAND_DISPLAY=" + socket_.string(), "XDG_RUNTIME_DIR=" + client_dir_.path().string(),
            "QT_QPA_PLATFORM=wayland"};
}

// Changes the environment of the calling process itself, so it has to come before Qt or libwayland
// reads it, and before other threads use the environment, as setenv is not thread-safe.
void HeadlessCompositor::become_client() const
{
    unsetenv("DISPLAY");
    // libwayland-client prefers an inherited WAYLAND_SOCKET descriptor to WAYLAND_DISPLAY, so
    // leaving it set would lead to another compositor.
    unsetenv("WAYLAND_SOCKET");
    for (const std::string& entry : client_environment()) {
        const std::size_t equals = entry.find('=');
        setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
}

// A whole environment for a child process, whereas client_environment holds just the entries that
// lead to this compositor.
std::vector<std::string> HeadlessCompositor::tool_environment() const
{
    return e2e::environment_with(desktop_variables, client_environment());
}

std::optional<e2e::Screenshot> HeadlessCompositor::screenshot() const
{
    const std::filesystem::path ppm = client_dir_ / "shot.ppm";
    std::error_code ignored;
    // Keeps an earlier picture from being taken for the new one; that there is none yet is no
    // error.
    std::filesystem::remove(ppm, ignored);
    e2e::ToolRun run;
    if (kind_ == Compositor::sway) {
        run = e2e::run_tool({"grim", "-t", "ppm", ppm.string()}, tool_environment());
    } else {
        // weston-screenshooter writes a PNG into its current directory.
        const std::string script = "cd '" + client_dir_.path().string() +
                                   "' && weston-screenshooter && pngtopnm wayland-screenshot-*.png > shot.ppm; "
                                   "status=$?; rm -f wayland-screenshot-*.png; exit $status";
        // The shell is needed for the wildcard and the redirection. The status is saved before rm,
        // whose own success would otherwise hide a failed screenshot or conversion.
        run = e2e::run_tool({"sh", "-c", script}, tool_environment());
    }
    if (!run.ok())
        return std::nullopt;
    return read_ppm(ppm);
}

bool HeadlessCompositor::press(const std::string& key) const
{
    // For weston this is false without running a tool. For sway, true means that wtype succeeded,
    // not that a window has already handled the key.
    return kind_ == Compositor::sway && e2e::run_tool({"wtype", "-k", key}, tool_environment()).ok();
}

namespace {

// The windows of sway's tree below this node, with their contents' place.
void collect_windows(const QJsonObject& node, std::vector<ShownWindow>* out)
{
    // rect is in layout coordinates and window_rect is relative to it, so the two are added: rect
    // at (100, 50) with window_rect at (2, 3) puts the contents at (102, 53).
    const QJsonObject rect = node.value("rect").toObject();
    const QJsonObject inner = node.value("window_rect").toObject();
    if (node.value("type").toString() == "floating_con" || node.value("type").toString() == "con") {
        // Containers that merely group others have neither key and are passed over, but their
        // children are still visited below.
        if (node.contains("app_id") || node.contains("pid")) {
            out->push_back({node.value("name").toString().toStdString(),
                            rect.value("x").toInt() + inner.value("x").toInt(),
                            rect.value("y").toInt() + inner.value("y").toInt(), inner.value("width").toInt(),
                            inner.value("height").toInt()});
        }
    }
    // Tiled and floating children sit in separate arrays. A missing array reads as empty, which
    // ends the recursion at the leaves.
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(children).toArray())
            collect_windows(child.toObject(), out);
}

}  // namespace

// Empty for weston, and for sway while no such file exists; command and windows take that as
// having nothing to talk to. The name is searched by prefix because sway builds the rest from its
// user and process ids.
std::string HeadlessCompositor::ipc_socket() const
{
    std::string ipc;
    std::error_code error;
    if (kind_ == Compositor::sway)
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path(), error))
            if (entry.path().filename().string().rfind(ipc_prefix, 0) == 0)
                ipc = entry.path().string();
    return ipc;
}

bool HeadlessCompositor::command(const std::string& sway_command) const
{
    const std::string ipc = ipc_socket();
    // The command travels as a single argument without a shell, so spaces and quotes reach swaymsg
    // unchanged.
    return !ipc.empty() &&
           e2e::run_tool({"swaymsg", "--socket", ipc, sway_command}, tool_environment()).ok();
}

// An empty result can mean no windows, no IPC socket, a failed swaymsg or unreadable JSON, so a
// test that waits for a window can simply ask again.
std::vector<ShownWindow> HeadlessCompositor::windows() const
{
    std::vector<ShownWindow> found;
    const std::string ipc = ipc_socket();
    if (ipc.empty())
        return found;
    const e2e::ToolRun run = e2e::run_tool({"swaymsg", "--socket", ipc, "--raw", "--type", "get_tree"},
                                           tool_environment());
    if (!run.ok())
        return found;
    collect_windows(QJsonDocument::fromJson(QByteArray::fromStdString(run.output)).object(), &found);
    return found;
}

e2e::Screenshot crop(const e2e::Screenshot& shot, int x, int y, int width, int height)
{
    e2e::Screenshot part;
    // Clips at the right and bottom edges: 20 columns from x = 90 of a shot 100 wide leave 10, and
    // a start beyond the edge leaves 0 instead of a negative size.
    part.width = std::max(0, std::min(width, shot.width - x));
    part.height = std::max(0, std::min(height, shot.height - y));
    for (int row = 0; row < part.height; ++row)
        for (int column = 0; column < part.width; ++column)
            part.pixels.push_back(shot.at(x + column, y + row));
    return part;
}

// Returns the topmost exact match, and the leftmost in that row. A picture larger than the shot
// never enters the loops and gives nullopt.
std::optional<std::pair<int, int>> find_picture(const e2e::Screenshot& shot, const e2e::Screenshot& picture)
{
    // An empty picture has no first pixel for the comparison below.
    if (picture.width == 0 || picture.height == 0)
        return std::nullopt;
    for (int y = 0; y + picture.height <= shot.height; ++y)
        for (int x = 0; x + picture.width <= shot.width; ++x) {
            // Comparing one pixel first rules out most places cheaply; the full comparison then
            // stops at its first difference through the loop conditions.
            if (shot.at(x, y) != picture.at(0, 0))
                continue;
            bool same = true;
            for (int row = 0; row < picture.height && same; ++row)
                for (int column = 0; column < picture.width && same; ++column)
                    same = shot.at(x + column, y + row) == picture.at(column, row);
            if (same)
                return std::make_pair(x, y);
        }
    return std::nullopt;
}

}  // namespace wayland_test
