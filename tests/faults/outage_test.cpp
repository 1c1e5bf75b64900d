// The camera goes away and comes back while the program drives it: between
// two frames or in the middle of one, for less than the handshake time-out
// or for longer. The program says so in the title and on standard error,
// takes the camera up again by itself (and says that too), and never sends the camera anything out of step: the
// camera's protocol log must stay clean (the run checks it when it ends).
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e/program_session.h"
#include "tests/faults/x_session.h"
#include "tests/support/deadlines.h"
#include "tests/support/scratch_directory.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

// A lost handshake costs the one-second time-out; the title follows at once.
constexpr auto LOST_DEADLINE = 5s;
constexpr auto BACK_DEADLINE = 10s;

// 160 x 120 at 4 bits per pixel: transfer mode 4.
constexpr const char* CONFIG = "port 0x378\nwidth 160\nheight 120\nbpp 4\n";

struct OutageCase {
    const char* name;
    const char* when;  // the simulator's unplug= and replug=
};

const OutageCase OUTAGES[] = {
    // Back before the time-out: the handshake in flight is lost all the same.
    {"BetweenFramesShorterThanTheTimeOut", "unplug=2,replug=0.2"},
    {"BetweenFramesLongerThanTheTimeOut", "unplug=2,replug=2"},
    {"InsideAFrameShorterThanTheTimeOut", "unplug=2.5,replug=0.2"},
    {"InsideAFrameLongerThanTheTimeOut", "unplug=2.5,replug=2"},
};

void PrintTo(const OutageCase& c, std::ostream* out) { *out << c.name; }

using OutageTest = SessionTest<::testing::TestWithParam<OutageCase>>;

// The end of the outage takes the title from the outage's own news (a
// short outage shows its end at once), then the frame rate comes back.
// Standard error has both, once each and in order.
TEST_P(OutageTest, TitleSaysSoAndTheCameraIsTakenUpAgainInStep)
{
    dir.write("marvolin2.conf", CONFIG);
    session.launch({.cwd = dir.path(), .fastio = std::string("sim,pace=fast,scene=ramp,") + GetParam().when});

    const auto answering = session.wait_for_title([](const std::string& t) { return t == CAMERA_BACK_TITLE; },
                                                  deadlines::PROGRAM_START + LOST_DEADLINE);
    ASSERT_TRUE(answering) << "no \"" << CAMERA_BACK_TITLE << "\" title";
    const auto back = session.wait_for_title(e2e::is_frame_rate_title, BACK_DEADLINE);
    ASSERT_TRUE(back) << "no frame-rate title after the camera came back";
    EXPECT_EQ(*back, *answering);

    session.program().process().send_signal(SIGTERM);
    const auto status = session.program().wait_for_exit(deadlines::PROGRAM_EXIT);
    ASSERT_TRUE(status) << "SIGTERM did not end the program";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    const std::string output = session.program().output();
    const std::string lost_line = "marvolin2: camera not answering\n";
    const std::string back_line = "marvolin2: camera answering again\n";
    EXPECT_EQ(count_of(output, lost_line), 1u);
    EXPECT_EQ(count_of(output, back_line), 1u);
    EXPECT_LT(output.find(lost_line), output.find(back_line));
}

INSTANTIATE_TEST_SUITE_P(Outages, OutageTest, ::testing::ValuesIn(OUTAGES),
                         [](const auto& info) { return std::string(info.param.name); });

// At start-up with a configured port the camera is away and comes back
// while the first handshake of the settings waits. That handshake is lost,
// start-up gives up with one clear line, and nothing else reaches the camera.
TEST(StartUpOutage, CameraBackDuringTheFirstHandshakeEndsStartUpCleanly)
{
    test_support::ScratchDirectory dir;
    dir.write("marvolin2.conf", CONFIG);
    Program program({.cwd = dir.path(), .fastio = "sim,pace=fast,scene=ramp,unplug=0,replug=0.3"});
    const auto status = program.wait_for_exit(deadlines::PROGRAM_START);
    ASSERT_TRUE(status) << "still running; output:\n" << program.output();
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    EXPECT_EQ(program.output(), "QuickCam not answering on port 0x378.\nCannot open QuickCam; exiting.\n");
}

}  // namespace
}  // namespace faults
