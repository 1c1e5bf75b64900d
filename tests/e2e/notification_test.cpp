// Failures on the desktop's notification service: each failure told in the
// title also reaches org.freedesktop.Notifications on the session bus, once,
// with the summary "marvolin/2", the text as its body and the program's
// icon; here a real notification daemon (dunst) on a private session bus,
// and the bus monitor reading every call. Without a service nothing is
// sent, and a bus that answers nothing holds up nothing.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"
#include "tests/support/deadlines.h"
#include "tests/support/scratch_directory.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr auto bus_timeout = std::chrono::seconds(10);
constexpr const char* missing_editor = "/nonexistent/editor";
constexpr const char* no_editor_box = "Editor";
const std::string told = std::string("QuickCam: cannot start the editor ") + missing_editor + ": file not found";

std::string contents(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A session bus of the test's own, in a scratch directory, with dbus-monitor
// writing down every call to the notification service and every question
// whether a name has an owner.
class PrivateBus {
public:
    PrivateBus()
    {
        daemon_ = std::make_unique<ChildProcess>(SpawnRequest{
            {"dbus-daemon", "--session", "--nofork", "--print-address=1"}, {}, {}, (dir_ / "address").string()});
        wait_until([&] { return contents(dir_ / "address").find('\n') != std::string::npos; }, bus_timeout);
        const std::string text = contents(dir_ / "address");
        address_ = text.substr(0, text.find('\n'));
        if (address_.empty())
            return;
        monitor_ = std::make_unique<ChildProcess>(SpawnRequest{
            {"dbus-monitor", "--address", address_, "interface='org.freedesktop.Notifications'",
             "member='NameHasOwner'"},
            {}, {}, (dir_ / "monitor.txt").string()});
        // Listening once it has its name on the bus.
        wait_until([&] { return count_of(calls(), "NameAcquired") > 0; }, bus_timeout);
    }
    ~PrivateBus()
    {
        monitor_.reset();
        daemon_.reset();
    }
    const std::string& address() const { return address_; }
    const fs::path& dir() const { return dir_; }
    std::string calls() const { return contents(dir_ / "monitor.txt"); }
    std::size_t notify_calls() const { return count_of(calls(), "member=Notify"); }
    ChildProcess& daemon() { return *daemon_; }

    bool has_owner(const std::string& name) const
    {
        const ToolRun run = run_tool({"dbus-send", "--bus=" + address_, "--print-reply",
                                      "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus.NameHasOwner", "string:" + name},
                                     {});
        return run.ok() && run.output.find("boolean true") != std::string::npos;
    }

private:
    const test_support::ScratchDirectory scratch_{"bus"};
    const fs::path& dir_ = scratch_.path();
    std::string address_;
    std::unique_ptr<ChildProcess> daemon_;
    std::unique_ptr<ChildProcess> monitor_;
};

constexpr const char* notification_service = "org.freedesktop.Notifications";

class NotificationTest : public ProgramTest {
protected:
    void SetUp() override
    {
        for (const char* tool : {"dbus-daemon", "dbus-monitor", "dbus-send"})
            if (!on_path(tool))
                GTEST_SKIP() << tool << " is missing (apt-get install dbus dbus-bin): no session bus to test on";
        bus_ = std::make_unique<PrivateBus>();
        ASSERT_FALSE(bus_->address().empty()) << "the private bus did not start";
        // An editor that cannot start: F4 is a failure the program tells, as
        // often as it is pressed.
        SessionOptions options;
        options.environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus_->address(),
                               std::string("MARVOLIN2_EDITOR=") + missing_editor};
        session_ = std::make_unique<ProgramSession>(options);
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        dunst_.reset();
        bus_.reset();
    }

    void start_dunst()
    {
        std::ofstream(bus_->dir() / "dunstrc") << "[global]\n    markup = full\n    stack_duplicates = false\n[urgency_normal]\n    timeout = 0\n";
        dunst_ = std::make_unique<ChildProcess>(SpawnRequest{
            {"dunst", "-config", (bus_->dir() / "dunstrc").string()},
            environment_with({"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"},
                             {"DISPLAY=" + session().x().display_name(), "DBUS_SESSION_BUS_ADDRESS=" + bus_->address()}),
            {},
            (bus_->dir() / "dunst.txt").string()});
        ASSERT_TRUE(wait_until([&] { return bus_->has_owner(notification_service); }, bus_timeout))
            << "dunst did not take the notification service:\n" << contents(bus_->dir() / "dunst.txt");
    }

    XWindow start()
    {
        session().launch();
        const auto main = session().wait_for_running_window();
        EXPECT_TRUE(main) << "the program did not start:\n" << session().program_output();
        return main.value_or(XWindow{});
    }

    // F4: the failure in the title and in its box, which is dismissed.
    void fail_once(XWindow main)
    {
        press(main, {"F4"});
        const auto box = session().wait_for_window(no_editor_box);
        ASSERT_TRUE(box) << "no box told the failure";
        EXPECT_TRUE(wait_until([&] { return window_title(session().display(), main) == told; }, bus_timeout));
        press(*box, {"Return"});
        ASSERT_TRUE(session().wait_for_window_to_close(*box));
    }

    void exit_program(XWindow main)
    {
        press(main, {"F3"});
        const auto status = session().program().wait_for_exit(deadlines::PROGRAM_EXIT);
        ASSERT_TRUE(status) << "the program did not end";
        EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    }

    std::unique_ptr<PrivateBus> bus_;
    std::unique_ptr<ChildProcess> dunst_;
};

TEST_F(NotificationTest, EachFailureReachesTheRunningNotificationDaemonOnce)
{
    if (!on_path("dunst"))
        GTEST_SKIP() << "dunst is missing (apt-get install dunst): no notification daemon to test against";
    start_dunst();
    const XWindow main = start();
    fail_once(main);
    fail_once(main);
    EXPECT_TRUE(wait_until([&] { return bus_->notify_calls() == 2; }, bus_timeout))
        << "the daemon was not told each failure:\n" << bus_->calls();
    exit_program(main);
    EXPECT_EQ(bus_->notify_calls(), 2u) << "a failure was told more than once:\n" << bus_->calls();

    // Application, no notification to replace, the icon's name, summary, body.
    const std::string calls = bus_->calls();
    const std::string arguments = std::string("member=Notify\n   string \"marvolin2\"\n   uint32 0\n") +
                                  "   string \"marvolin2\"\n   string \"marvolin/2\"\n   string \"" + told + "\"\n";
    EXPECT_EQ(count_of(calls, arguments), 2u) << calls;
    // The window's own icon goes along: 32 x 32, RGBA.
    EXPECT_EQ(count_of(calls, "string \"image-data\"\n         variant             struct {\n"
                              "               int32 32\n               int32 32\n"),
              2u)
        << calls;
    // The daemon shows both (none expires).
    const ToolRun shown = run_tool({"dunstctl", "count", "displayed"},
                                   environment_with({"DBUS_SESSION_BUS_ADDRESS"},
                                                    {"DBUS_SESSION_BUS_ADDRESS=" + bus_->address()}));
    if (shown.ok()) {
        EXPECT_EQ(shown.output, "2\n");
    }
}

// No service on the bus: the program asks whether one runs and sends
// nothing, and the failure is told in the title and the box as before.
TEST_F(NotificationTest, WithoutAServiceNothingIsSent)
{
    const XWindow main = start();
    fail_once(main);
    EXPECT_TRUE(wait_until([&] { return count_of(bus_->calls(), std::string("string \"") + notification_service) > 0; },
                           bus_timeout))
        << "the program never asked whether the service runs:\n" << bus_->calls();
    exit_program(main);
    EXPECT_EQ(bus_->notify_calls(), 0u) << bus_->calls();
    EXPECT_FALSE(bus_->has_owner(notification_service)) << "a service was started for the program";
}

// A bus that has stopped answering: the failure is still told at once in
// the title and its box; only the notification waits, and is let go.
TEST_F(NotificationTest, ABusThatDoesNotAnswerHoldsUpNothing)
{
    const XWindow main = start();
    bus_->daemon().send_signal(SIGSTOP);
    fail_once(main);
    fail_once(main);
    bus_->daemon().send_signal(SIGCONT);
    exit_program(main);
}

}  // namespace
}  // namespace e2e
