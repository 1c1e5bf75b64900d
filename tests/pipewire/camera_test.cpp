#include "tests/pipewire/camera_test.h"

#include <signal.h>
#include <unistd.h>

#include <iostream>

#include "tests/e2e/wait_until.h"
#include "tests/support/text_lines.h"

namespace pipewire_testing {
namespace {

constexpr const char* CAMERA_LOG = "sim.log";
constexpr const char* FRAME_COMMAND = "\n7 ";
constexpr const char* VIDEO_SOURCE_PREFIX = "pipewire:";
constexpr auto NODE_POLL = std::chrono::milliseconds(100);

std::string config_for(const e2e::Resolution& r)
{
    return "width " + std::to_string(r.width) + "\nheight " + std::to_string(r.height) + "\nbpp " +
           std::to_string(r.bpp) + "\n";
}

}  // namespace

void CameraTest::start_session(bool with_daemon, bool as_nobody)
{
    session = std::make_unique<PipeWireSession>(dir.path(), as_nobody && faults::running_as_root());
    if (with_daemon)
        ASSERT_TRUE(session->start_daemon()) << session->why();
    else
        ASSERT_TRUE(session->why().empty()) << session->why();
}

faults::Program& CameraTest::start_viewer(const ViewerOptions& options)
{
    dir.write("marvolin2.conf", config_for(options.resolution));
    dir.write(CAMERA_LOG, "");
    if (session->as_nobody() && chown((dir / CAMERA_LOG).c_str(), faults::NOBODY, faults::NOBODY) != 0)
        ADD_FAILURE() << "cannot give the camera log to nobody";
    faults::ProgramRun run{.cwd = dir.path(),
                           .fastio = "sim,scene=ramp,log=" + (dir / CAMERA_LOG).string(),
                           .display = {},
                           .environment = session->client_environment(),
                           .as_nobody = session->as_nobody()};
    run.environment.insert(run.environment.end(), options.environment.begin(), options.environment.end());
    if (options.screen == Screen::xvfb) {
        x = std::make_unique<faults::XSession>();
        viewer_ = &x->launch(run);
    } else {
        offscreen_viewer_ = std::make_unique<faults::Program>(run);
        viewer_ = offscreen_viewer_.get();
    }
    return *viewer_;
}

std::optional<NodeDump> CameraTest::wait_for_node(std::chrono::milliseconds timeout)
{
    std::optional<NodeDump> node;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        node = find_node(dump_session(*session), CAMERA_NODE);
        if (node || std::chrono::steady_clock::now() >= deadline || !viewer_->process().running())
            return node;
        std::this_thread::sleep_for(NODE_POLL);
    }
}

int CameraTest::frames_asked() const
{
    return static_cast<int>(faults::count_of(dir.read(CAMERA_LOG), FRAME_COMMAND));
}

bool CameraTest::wait_for_more_frames(int more, std::chrono::milliseconds timeout) const
{
    const int target = frames_asked() + more;
    return e2e::wait_until([&] { return frames_asked() >= target || !viewer_->process().running(); }, timeout) &&
           frames_asked() >= target;
}

std::string CameraTest::consumer_mismatch(const std::string& file_name, const e2e::Resolution& r, Format format)
{
    const auto file = session->user_dir() / file_name;
    const e2e::ToolRun run = consume(*session, file, format);
    if (!run.ok())
        return "the consumer failed, " + run.status.describe() + ":\n" + run.output;
    return ramp_buffers_mismatch(file, r, format);
}

void CameraTest::expect_clean_end()
{
    viewer_->process().send_signal(SIGTERM);
    const auto status = viewer_->wait_for_exit(EXIT_DEADLINE);
    ASSERT_TRUE(status) << "the program did not end after SIGTERM";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

std::vector<std::string> CameraTest::video_source_lines() const
{
    return text_lines::lines_starting(text_lines::lines_of(viewer_->output()), VIDEO_SOURCE_PREFIX);
}

void CameraTest::TearDown()
{
    if (!HasFailure())
        return;
    if (viewer_ != nullptr)
        std::cout << "program output:\n" << viewer_->output() << "\n";
    for (const char* log : {"pipewire.log", "wireplumber.log", "dbus.log"})
        if (std::filesystem::exists(dir / log))
            std::cout << log << ":\n" << dir.read(log) << "\n";
}

}  // namespace pipewire_testing
