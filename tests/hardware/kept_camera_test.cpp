// The camera outlives the program: every program that opens an emulated
// port meets the same camera, as the last one left it. A viewer killed in
// the middle of a frame leaves the camera in that frame, and the next
// viewer's link reset brings it back in step; two viewers on two ports each
// see their own camera; a second viewer on a port that one already has is
// refused.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>

#include "sim/event_log.h"
#include "tests/e2e/pgm_file.h"
#include "tests/e2e/wait_until.h"
#include "tests/hardware/hardware_runs.h"

namespace hardware {
namespace {

constexpr const char* PICTURE = "qcam.pbm";
constexpr const char* RESET = "reset";

// F5 in the viewer's window, and the picture it wrote in dir.
std::optional<e2e::PgmPicture> take_picture(faults::XSession& session, XWindow main, const std::filesystem::path& dir)
{
    const std::filesystem::path picture = dir / PICTURE;
    EXPECT_TRUE(session.press(main, {"F5"}));
    if (!e2e::wait_until([&] { return std::filesystem::exists(picture); }, PICTURE_DEADLINE)) {
        ADD_FAILURE() << "F5 wrote no picture in " << dir;
        return std::nullopt;
    }
    std::string error;
    auto read = e2e::read_pgm(picture, &error);
    EXPECT_TRUE(read) << error;
    return read;
}

void write_config(const std::filesystem::path& dir, const std::string& text)
{
    std::filesystem::create_directories(dir);
    std::ofstream(dir / CONFIG) << text;
}

// The lines of a log from `from` on.
std::vector<std::string> lines_from(const std::vector<std::string>& lines, std::size_t from)
{
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
}

// A scratch directory with an emulated machine in it.
class KeptCameraTest : public ::testing::Test {
protected:
    // The ramp camera on parport0 at 0x378, logging to camera_log, and the
    // configuration for it at this resolution.
    void ramp_on_parport0(const e2e::Resolution& resolution)
    {
        dir.write(CONFIG, config_text(resolution));
        machine.add_port(0, 0x378);
        camera = ramp_camera(true, camera_log);
    }

    // A viewer on that camera takes a picture of the ramp with F5 and ends
    // with F3, logging its requests to `requests`.
    void take_a_picture_and_end(const e2e::Resolution& resolution, const std::filesystem::path& requests)
    {
        faults::XSession session;
        faults::Program& viewer = session.launch(
            {.cwd = dir.path(), .fastio = "ppdev", .environment = machine.environment(camera, Ioperm::real, requests)});
        const auto main = session.wait_for_title(e2e::is_frame_rate_title, START_DEADLINE);
        ASSERT_TRUE(main) << "the viewer did not run; output:\n" << viewer.output();
        const auto picture = take_picture(session, *main, dir.path());
        ASSERT_TRUE(picture);
        EXPECT_EQ(e2e::picture_mismatch(*picture, resolution), "");
        ASSERT_TRUE(session.press(*main, {"F3"}));
        std::string how;
        EXPECT_TRUE(ended_cleanly(viewer, &how)) << how << "; output:\n" << viewer.output();
    }

    test_support::ScratchDirectory dir{"hardware-kept"};
    EmulatedMachine machine{dir.path()};
    const std::filesystem::path camera_log = machine.shared_file("camera.log");
    std::string camera;
};

// The camera's configured port: a camera left in a frame keeps its status
// lines still, so probing would not find it before a reset.
TEST_F(KeptCameraTest, AViewerKilledInAFrameLeavesTheCameraThereAndTheNextOneBringsItBackInStep)
{
    const e2e::Resolution resolution{320, 240, 6};
    ramp_on_parport0(resolution);

    sim::Counters at_kill;
    {
        faults::XSession session;
        faults::Program& killed =
            session.launch({.cwd = dir.path(), .fastio = "ppdev", .environment = machine.environment(camera)});
        ASSERT_TRUE(stop_in_a_frame(killed, machine, 0)) << "no frame; output:\n" << killed.output();
        killed.process().send_signal(SIGKILL);
        const auto status = killed.wait_for_exit(EXIT_DEADLINE);
        ASSERT_TRUE(status && !status->exited && status->code == SIGKILL) << (status ? status->describe() : "");
        const auto counts = machine.camera_counts(0);
        ASSERT_TRUE(counts);
        at_kill = *counts;
    }
    ASSERT_TRUE(in_a_frame(at_kill)) << "the camera left its frame when its viewer died";
    const std::size_t logged_at_kill = lines_of(dir.read("camera.log")).size();

    const std::filesystem::path next_requests = machine.shared_file("next-requests.log");
    ASSERT_NO_FATAL_FAILURE(take_a_picture_and_end(resolution, next_requests)) << "the next viewer";

    // The same camera, one log: the next viewer's lines follow the killed
    // one's, beginning with its link reset, and no protocol error after it.
    const std::vector<std::string> after_kill = lines_from(lines_of(dir.read("camera.log")), logged_at_kill);
    const std::size_t reset = first_line(after_kill, RESET);
    ASSERT_NE(reset, std::string::npos) << "no link reset by the next viewer";
    const std::vector<std::string> after_reset = lines_from(after_kill, reset);
    EXPECT_TRUE(text_lines::lines_starting(after_reset, sim::PROTOCOL_LINE_START).empty())
        << "after the reset: " << text_lines::lines_starting(after_reset, sim::PROTOCOL_LINE_START).front();
    EXPECT_GT(count_lines_starting(after_reset, FRAME_COMMAND), 0u);
    // And the camera counts on from where the killed viewer left it.
    const auto counts = machine.camera_counts(0);
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->resets, at_kill.resets + count_lines_starting(after_kill, RESET));
    EXPECT_EQ(counts->frames_started, at_kill.frames_started + count_lines_starting(after_kill, FRAME_COMMAND));

    // The kernel let the killed viewer's claim go with its descriptors.
    const std::vector<std::string> requests = machine.requests(next_requests);
    EXPECT_EQ(first_line(requests, "PPCLAIM waits"), std::string::npos);
    EXPECT_EQ(claim_faults(requests), "");
    EXPECT_EQ(release_faults(requests, EmulatedMachine::device(0)), "");
}

// Making a camera holds nothing that another program waits for: a viewer
// stopped while it makes the camera keeps neither the next viewer from the
// port nor the machine from reading the camera, and once it goes on it
// drives the camera that the next one made, one camera between them.
TEST_F(KeptCameraTest, AViewerStoppedWhileMakingTheCameraHoldsUpNoOne)
{
    const e2e::Resolution resolution{160, 120, 4};
    ramp_on_parport0(resolution);

    std::vector<std::string> stopping = machine.environment(camera);
    stopping.push_back(STOPS_MAKING_A_CAMERA);
    faults::Program stopped(
        {.cwd = dir.path(), .fastio = "ppdev", .environment = stopping, .output = dir / "stopped-output.txt"});
    ASSERT_TRUE(e2e::wait_until([&] { return all_stopped(stopped.process().pid()); }, START_DEADLINE))
        << "the viewer did not stop making the camera; output:\n" << stopped.output();

    ASSERT_NO_FATAL_FAILURE(take_a_picture_and_end(resolution, machine.shared_file("next-requests.log")))
        << "the next viewer, beside the stopped one";
    ASSERT_TRUE(machine.camera_counts(0)) << "the next viewer's camera is not kept";
    const auto frames_asked = [&] { return count_lines_starting(lines_of(dir.read("camera.log")), FRAME_COMMAND); };
    const std::size_t asked_by_next = frames_asked();

    stopped.process().send_signal(SIGCONT);
    EXPECT_TRUE(e2e::wait_until([&] { return frames_asked() > asked_by_next; }, START_DEADLINE))
        << "the viewer let go asked for no frame; output:\n" << stopped.output();
    stopped.process().send_signal(SIGTERM);
    std::string how;
    EXPECT_TRUE(ended_cleanly(stopped, &how)) << how << "; output:\n" << stopped.output();
    // Both viewers' frames were asked of the one camera kept.
    const auto counts = machine.camera_counts(0);
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->frames_started, frames_asked());
    EXPECT_EQ(camera_log_faults(camera_log), "");
}

// Two cameras on two ports, one viewer each: each viewer (both probing)
// takes the first camera it finds free, the second passes over the port the
// first holds, and each sees only its own camera: the ramp on one, the live
// scene on the other, each camera hearing only its own viewer's settings.
TEST_F(KeptCameraTest, TwoViewersOnTwoPortsEachSeeTheirOwnCamera)
{
    const e2e::Resolution resolution{160, 120, 4};
    const std::filesystem::path ramp_log = machine.shared_file("ramp-camera.log");
    const std::filesystem::path live_log = machine.shared_file("live-camera.log");
    machine.add_port(0, 0x378, "scene=ramp,pace=fast,log=" + ramp_log.string());
    machine.add_port(1, 0x278, "scene=live,seed=7,pace=fast,log=" + live_log.string());
    const std::filesystem::path first_dir = dir / "first";
    const std::filesystem::path second_dir = dir / "second";
    write_config(first_dir, config_text(resolution, "0") + "brightness 100\n");
    write_config(second_dir, config_text(resolution, "0") + "brightness 200\n");
    const std::filesystem::path first_requests = machine.shared_file("first-requests.log");
    const std::filesystem::path second_requests = machine.shared_file("second-requests.log");

    faults::XSession first_session;
    faults::Program& first = first_session.launch(
        {.cwd = first_dir, .fastio = "ppdev", .environment = machine.environment("", Ioperm::real, first_requests)});
    const auto first_main = first_session.wait_for_title(e2e::is_frame_rate_title, START_DEADLINE);
    ASSERT_TRUE(first_main) << "the first viewer did not run; output:\n" << first.output();

    faults::XSession second_session;
    faults::Program& second = second_session.launch(
        {.cwd = second_dir, .fastio = "ppdev", .environment = machine.environment("", Ioperm::real, second_requests)});
    const auto second_main = second_session.wait_for_title(e2e::is_frame_rate_title, START_DEADLINE);
    ASSERT_TRUE(second_main) << "the second viewer did not run; output:\n" << second.output();

    const auto first_picture = take_picture(first_session, *first_main, first_dir);
    const auto second_picture = take_picture(second_session, *second_main, second_dir);
    ASSERT_TRUE(first_picture && second_picture);
    EXPECT_EQ(e2e::picture_mismatch(*first_picture, resolution), "") << "the first viewer's camera is the ramp";
    EXPECT_NE(e2e::picture_mismatch(*second_picture, resolution), "") << "the second viewer's camera is the live one";
    ASSERT_TRUE(first_session.press(*first_main, {"F3"}));
    ASSERT_TRUE(second_session.press(*second_main, {"F3"}));
    std::string how;
    EXPECT_TRUE(ended_cleanly(first, &how)) << how << "; output:\n" << first.output();
    EXPECT_TRUE(ended_cleanly(second, &how)) << how << "; output:\n" << second.output();

    EXPECT_EQ(count_lines_starting(lines_of(first.output()), PARPORT0_IN_USE), 0u) << first.output();
    EXPECT_EQ(count_lines_starting(lines_of(second.output()), PARPORT0_IN_USE), 1u) << second.output();
    EXPECT_NE(second.output().find(HELD_CLAIMED), std::string::npos) << second.output();
    for (const auto& [log, own, other] : {std::tuple{ramp_log, "11 100", "11 200"}, std::tuple{live_log, "11 200", "11 100"}}) {
        const std::vector<std::string> lines = text_lines::file_lines(log);
        EXPECT_EQ(camera_log_faults(log), "") << log;
        EXPECT_NE(first_line(lines, own), std::string::npos) << log << " never heard its viewer's brightness";
        EXPECT_EQ(first_line(lines, other), std::string::npos) << log << " heard the other viewer";
    }

    const std::vector<std::string> first_log = machine.requests(first_requests);
    EXPECT_EQ(claim_faults(first_log), "");
    EXPECT_EQ(first_line(requests_on(first_log, EmulatedMachine::device(1)), "PPCLAIM"), std::string::npos)
        << "the first viewer claimed the second camera's port";
    const std::vector<std::string> second_log = machine.requests(second_requests);
    EXPECT_EQ(claim_faults(second_log), "");
    const std::vector<std::string> held = requests_on(second_log, EmulatedMachine::device(0));
    EXPECT_EQ(std::count_if(held.begin(), held.end(), is_register_request), 0)
        << "the second viewer touched the first one's port";
    EXPECT_EQ(release_faults(second_log, EmulatedMachine::device(1)), "");
}

// A second viewer on the port the first one has is refused with the line
// that says so; the first goes on undisturbed.
TEST_F(KeptCameraTest, ASecondViewerOnTheSamePortIsRefused)
{
    ramp_on_parport0({160, 120, 4});

    faults::XSession session;
    faults::Program& first =
        session.launch({.cwd = dir.path(), .fastio = "ppdev", .environment = machine.environment(camera)});
    const auto main = session.wait_for_title(e2e::is_frame_rate_title, START_DEADLINE);
    ASSERT_TRUE(main) << "the first viewer did not run; output:\n" << first.output();

    const std::filesystem::path second_requests = machine.shared_file("second-requests.log");
    faults::Program second({.cwd = dir.path(),
                            .fastio = "ppdev",
                            .environment = machine.environment(camera, Ioperm::real, second_requests),
                            .output = dir / "second-output.txt"});
    const auto status = second.wait_for_exit(STARTUP_FAILURE_DEADLINE);
    ASSERT_TRUE(status) << "the second viewer waits for the port; output:\n" << second.output();
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    EXPECT_EQ(second.output(), std::string(HELD_CLAIMED) + NOT_ANSWERING);
    const std::vector<std::string> refused = machine.requests(second_requests);
    EXPECT_EQ(std::count_if(refused.begin(), refused.end(), is_register_request), 0)
        << "the second viewer touched the port";

    // The first still delivers frames.
    const std::size_t frames = count_lines_starting(lines_of(dir.read("camera.log")), FRAME_COMMAND);
    EXPECT_TRUE(e2e::wait_until(
        [&] { return count_lines_starting(lines_of(dir.read("camera.log")), FRAME_COMMAND) > frames; },
        PICTURE_DEADLINE));
    ASSERT_TRUE(session.press(*main, {"F3"}));
    std::string how;
    EXPECT_TRUE(ended_cleanly(first, &how)) << how << "; output:\n" << first.output();
    EXPECT_EQ(camera_log_faults(camera_log), "");
    EXPECT_EQ(claim_faults(machine.requests()), "");
}

}  // namespace
}  // namespace hardware
