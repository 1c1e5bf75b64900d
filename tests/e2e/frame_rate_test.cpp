// At pace=real every register access of the simulated camera lasts at least
// a microsecond, so the frame rate in the title can never be above what the
// bus allows: one frame per (least register accesses of a frame) x 1 us.
// Frames slower than that are the program's own time and the machine's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/program_session.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr auto FIRST_TITLE_DEADLINE = 60s;
constexpr auto MORE_TITLES_DEADLINE = 20s;
// Different titles to judge, as many as show within the deadline: a title
// the same as the last one does not change the window's title.
constexpr std::size_t TITLES = 3;

// The title is fps_window frames over the whole milliseconds between two
// readings of the millisecond count, which can come out up to 1 ms short of
// the time the frames took. The fewest frames a title covers are 4: the
// window each new visible region starts (the first show among them), which
// only grows at these rates. The rate is printed with two decimals.
constexpr double FEWEST_FRAMES_PER_TITLE = 4;
constexpr double MS_PER_SECOND = 1000;
constexpr double PRINTED_ROUNDING = 0.005;
constexpr double BUS_ACCESS_SECONDS = 1e-6;

struct RateCase {
    Resolution resolution;
    double least_accesses;  // a frame: 6 per byte received, 2 x 8 for the frame command, 5 for the reset
};

const RateCase RATE_CASES[] = {
    {{80, 60, 4}, 14'421},
    {{160, 120, 4}, 57'621},
    {{320, 240, 6}, 345'621},
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << describe(c.resolution); }

// The highest title a frame rate at the bus limit can show.
double highest_title(double bus_limit_fps)
{
    const double window_ms = FEWEST_FRAMES_PER_TITLE * MS_PER_SECOND / bus_limit_fps;
    return bus_limit_fps * window_ms / (window_ms - 1) + PRINTED_ROUNDING;
}

// "QuickCam: 17.31 frames per second." -> 17.31
double rate_in(const std::string& title)
{
    const std::size_t number = title.find_first_of("0123456789");
    return number == std::string::npos ? 0.0 : std::strtod(title.c_str() + number, nullptr);
}

class FrameRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRateTest, AtPaceRealTheTitleIsNeverAboveTheBusLimit)
{
    const RateCase& c = GetParam();
    SessionOptions options;
    options.resolution = c.resolution;
    options.pace = "real";
    ProgramSession session(options);
    TitleRecorder recorder(session.display());
    session.launch();

    std::vector<std::string> rates;
    const auto titles_shown = [&](std::size_t enough) {
        return [&, enough] {
            recorder.pump();
            rates.clear();
            for (const TitleRecorder::Entry& e : recorder.history())
                if (is_frame_rate_title(e.title) && e.title.find("Lots of") == std::string::npos)
                    rates.push_back(e.title);
            return rates.size() >= enough || !session.program().running();
        };
    };
    wait_until(titles_shown(1), FIRST_TITLE_DEADLINE);
    ASSERT_FALSE(rates.empty()) << "no frame-rate title; output:\n" << session.program_output();
    wait_until(titles_shown(TITLES), MORE_TITLES_DEADLINE);

    const double limit = 1.0 / (c.least_accesses * BUS_ACCESS_SECONDS);
    for (const std::string& title : rates)
        EXPECT_LE(rate_in(title), highest_title(limit))
            << "\"" << title << "\" is faster than the bus allows (" << limit << " frames per second)";
}

INSTANTIATE_TEST_SUITE_P(Formats, FrameRateTest, ::testing::ValuesIn(RATE_CASES),
                         [](const auto& info) {
                             const Resolution& r = info.param.resolution;
                             return std::to_string(r.width) + "x" + std::to_string(r.height) + "x" +
                                    std::to_string(r.bpp);
                         });

}  // namespace
}  // namespace e2e
