/*
 * Starts viewers inside a private PipeWire session and watches them from outside, through their
 * camera log, the session's dump, their output and their exit status. start_session has to come
 * first, since start_viewer takes the user and the environment from the session. Helpers that
 * speak of the first viewer need one to have been started. Waits poll and give up early once a
 * viewer has ended, so a crash does not cost the whole timeout.
 */
#include "tests/pipewire/camera_test.h"

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "tests/e2e/wait_until.h"
#include "tests/support/running_as_root.h"
#include "tests/support/text_lines.h"

namespace pipewire_testing {
namespace {

constexpr const char* CAMERA_LOG = "sim.log";
constexpr const char* CONFIG_FILE = "marvolin2.conf";
// Whatever the test's own environment says.
constexpr const char* SOURCE_ON = "MARVOLIN2_PIPEWIRE=1";
constexpr const char* FRAME_COMMAND = "\n7 ";
constexpr const char* VIDEO_SOURCE_PREFIX = "pipewire:";
constexpr auto NODE_POLL = std::chrono::milliseconds(100);

std::string config_for(const e2e::Resolution& r)
{
    return "width " + std::to_string(r.width) + "\nheight " + std::to_string(r.height) + "\nbpp " +
           std::to_string(r.bpp) + "\n";
}

}  // namespace

// A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
// failure itself.
void CameraTest::start_session(bool with_daemon, bool as_nobody)
{
    session = std::make_unique<PipeWireSession>(dir.path(), as_nobody && test_support::running_as_root());
    if (with_daemon)
        ASSERT_TRUE(session->start_daemon()) << session->why();
    else
        ASSERT_TRUE(session->why().empty()) << session->why();
}

// The directory is named after the port, so viewers that run together need different ports to keep
// their configuration and log apart.
faults::Program& CameraTest::start_viewer(const ViewerOptions& options)
{
    Viewer viewer{dir / ("camera-" + options.port), nullptr, nullptr};
    std::filesystem::create_directories(viewer.dir);
    std::ofstream(viewer.dir / CONFIG_FILE) << config_for(options.resolution);
    // Creates an empty log, so that there is a file to hand to nobody below and to read before the
    // first frame. Both temporary streams close at the end of their statements, before the program
    // starts.
    std::ofstream(viewer.dir / CAMERA_LOG);
    if (session->as_nobody() && (chown(viewer.dir.c_str(), faults::NOBODY, faults::NOBODY) != 0 ||
                                 chown((viewer.dir / CAMERA_LOG).c_str(), faults::NOBODY, faults::NOBODY) != 0))
        ADD_FAILURE() << "cannot give the viewer's directory to nobody";
    faults::ProgramRun run{.cwd = viewer.dir,
                           .fastio = "sim,scene=ramp,camera=" + options.port + ",log=" +
                                     (viewer.dir / CAMERA_LOG).string(),
                           .display = {},
                           .environment = session->client_settings(),
                           .unset = PipeWireSession::steering_names(),
                           .as_nobody = session->as_nobody()};
    run.environment.push_back(SOURCE_ON);
    // The test's own entries replace those of the same name.
    for (const std::string& entry : options.environment) {
        // The name keeps its '=', so an entry replaces only its exact namesake:
        // "MARVOLIN2_PIPEWIRE=0" removes the "MARVOLIN2_PIPEWIRE=1" added above, but would leave a
        // longer name with the same beginning alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(run.environment, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
        run.environment.push_back(entry);
    }
    // Here x owns the program and offscreen stays null. Once x exists, a further viewer that asks
    // for Xvfb runs offscreen.
    if (options.screen == Screen::xvfb && !x) {
        x = std::make_unique<faults::XSession>();
        viewer.program = &x->launch(run);
    } else {
        viewer.offscreen = std::make_unique<faults::Program>(run);
        viewer.program = viewer.offscreen.get();
    }
    // The program lives behind a pointer, not in the vector, so references returned earlier stay
    // valid when the vector grows.
    viewers_.push_back(std::move(viewer));
    return *viewers_.back().program;
}

bool CameraTest::all_viewers_run()
{
    for (Viewer& v : viewers_)
        if (!v.program->process().running())
            return false;
    return true;
}

std::optional<NodeDump> CameraTest::wait_for_node(const std::string& name, const std::string& media_class,
                                                  std::chrono::milliseconds timeout)
{
    std::optional<NodeDump> node;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Looks before it checks the time, so even a timeout of zero gets one look, and a node
        // found in the last round still counts.
        node = find_node(dump_session(*session), name, media_class);
        if (node || std::chrono::steady_clock::now() >= deadline || !all_viewers_run())
            return node;
        std::this_thread::sleep_for(NODE_POLL);
    }
}

// Reads the whole log again on each call, so the count covers everything since the viewer started.
int CameraTest::frames_asked() const
{
    std::ifstream in(viewers_.front().dir / CAMERA_LOG, std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return static_cast<int>(faults::count_of(log, FRAME_COMMAND));
}

bool CameraTest::wait_for_more_frames(int more, std::chrono::milliseconds timeout) const
{
    faults::Program& first = *viewers_.front().program;
    // The target is fixed once, at the start: with 5 frames asked for and 20 more wanted, it waits
    // for 25.
    const int target = frames_asked() + more;
    // The wait also ends when the viewer does, so the count is compared again to tell enough
    // frames from an early exit.
    return e2e::wait_until([&] { return frames_asked() >= target || !first.process().running(); }, timeout) &&
           frames_asked() >= target;
}

std::string CameraTest::consumer_mismatch(const std::string& file_name, const e2e::Resolution& r,
                                          const ConsumerRequest& request)
{
    const auto file = session->user_dir() / file_name;
    const e2e::ToolRun run = consume(*session, file, request);
    // The file is compared only after the consumer ended well; otherwise the consumer's own output
    // explains more than a wrong size would.
    if (!run.ok())
        return "the consumer failed, " + run.status.describe() + ":\n" + run.output;
    return ramp_buffers_mismatch(file, r, request.format);
}

void CameraTest::expect_clean_end()
{
    viewer().process().send_signal(SIGTERM);
    const auto status = viewer().wait_for_exit(EXIT_DEADLINE);
    ASSERT_TRUE(status) << "the program did not end after SIGTERM";
    // Death by the signal itself fails here: the program has to catch SIGTERM and exit with code
    // 0.
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

std::vector<std::string> CameraTest::video_source_lines() const
{
    return text_lines::lines_starting(text_lines::lines_of(viewers_.front().program->output()),
                                      VIDEO_SOURCE_PREFIX);
}

// Runs before the fixture's members are destroyed, so the programs' output and the logs in the
// scratch directory can still be read.
void CameraTest::TearDown()
{
    if (!HasFailure())
        return;
    for (const Viewer& v : viewers_)
        std::cout << "output of the program in " << v.dir.filename().string() << ":\n" << v.program->output() << "\n";
    for (const char* log : {"pipewire.log", "wireplumber.log", "dbus.log"})
        if (std::filesystem::exists(dir / log))
            std::cout << log << ":\n" << dir.read(log) << "\n";
}

}  // namespace pipewire_testing
