// The program's start-up failures, run as a separate process in a scratch
// directory: exact standard-error text and exit status 1. Also what the
// configuration file gives rise to on the way: its questionable lines, and a
// file in its place that is not a regular file.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "tests/core/run_program.h"
#include "tests/core/test_name.h"
#include "tests/support/scratch_directory.h"

namespace core_test {
namespace {

// The program under test, handed in by the build.
const std::string PROGRAM = STARTUP_PROGRAM;

struct Case {
    const char* name;
    std::optional<std::string> config;  // nothing: no configuration file
    std::string fastio;
    std::string expected;  // the whole standard error, or a pattern for it
    bool pattern = false;
};

const Case CASES[] = {
    {"no camera on any port", "bpp 4\n", "sim,camera=none",
     "Qcam not found\nCannot open QuickCam; exiting.\n"},
    {"no camera and no configuration file", std::nullopt, "sim,camera=none",
     "Cannot open configuration file!: No such file or directory\n"
     "Qcam not found\nCannot open QuickCam; exiting.\n"},
    {"port below the range", "port 0x277\n", "sim",
     "Cannot open QuickCam -- permission denied.Cannot open QuickCam; exiting.\n"},
    {"port negative as 16 bits", "port 0x8378\n", "sim",
     "Cannot open QuickCam -- permission denied.Cannot open QuickCam; exiting.\n"},
    {"unsupported resolution", "width 640\nheight 480\n", "sim",
     "Error: unsupported resolution (640 x 480)!\nInvalid resolution.  Exiting.\n"},
    {"unsupported depth", "bpp 8\n", "sim",
     "Error: Unsupported bit depth\nInvalid resolution.  Exiting.\n"},
    // Port access comes first: the configuration file is not read yet.
    {"port access refused", std::nullopt, "bogus",
     "[^\n]+\nError 87 calling io_init\n", true},
    {"configured port without a camera", "port 0x278\n", "sim,pace=fast",
     "QuickCam not answering on port 0x278.\nCannot open QuickCam; exiting.\n"},
    // Questionable lines are told right after the file is read.
    {"questionable lines before the failure", "brightness abc\nWIDTH 320\nwidth 100\n", "sim",
     "marvolin2.conf:1: brightness abc: not a number, 0 is used\n"
     "marvolin2.conf:2: WIDTH 320: no known key (keys are lower case: width), the line is ignored\n"
     "Error: unsupported resolution (100 x 120)!\nInvalid resolution.  Exiting.\n"},
};

class StartupFailureTest : public ::testing::TestWithParam<Case> {};

TEST_P(StartupFailureTest, WritesItsLinesAndExitsWithStatusOne)
{
    const Case& c = GetParam();
    test_support::CurrentScratchDirectory scratch;
    if (c.config)
        scratch.write("marvolin2.conf", *c.config);

    const ProgramRun run = run_program(PROGRAM, "FASTIO", c.fastio);
    EXPECT_EQ(run.exit_status, 1);
    if (c.pattern)
        EXPECT_THAT(run.standard_error, testing::MatchesRegex(c.expected));
    else
        EXPECT_EQ(run.standard_error, c.expected);
}

std::string case_name(const testing::TestParamInfo<Case>& info)
{
    return test_name_of(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Program, StartupFailureTest, testing::ValuesIn(CASES), case_name);

// In the configuration file's place something that is not a regular file:
// refused with the reason, never waited on or read without end, and start-up
// goes on (here to the missing camera).
struct PlaceCase {
    const char* name;
    void (*make)(const char* path);
    const char* reason;
};

const PlaceCase PLACE_CASES[] = {
    {"FIFO without a writer", [](const char* path) { ASSERT_EQ(mkfifo(path, 0600), 0); }, "not a regular file"},
    {"link to dev zero", [](const char* path) { ASSERT_EQ(symlink("/dev/zero", path), 0); }, "not a regular file"},
    {"link to dev urandom", [](const char* path) { ASSERT_EQ(symlink("/dev/urandom", path), 0); },
     "not a regular file"},
    {"directory", [](const char* path) { ASSERT_EQ(mkdir(path, 0700), 0); }, "Is a directory"},
};

class ConfigurationPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ConfigurationPlaceTest, IsRefusedWithTheReasonAndStartUpGoesOn)
{
    test_support::CurrentScratchDirectory scratch;
    GetParam().make("marvolin2.conf");
    const ProgramRun run = run_program(PROGRAM, "FASTIO", "sim,camera=none");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.standard_error, std::string("Cannot open configuration file!: ") + GetParam().reason +
                                      "\nQcam not found\nCannot open QuickCam; exiting.\n");
}

INSTANTIATE_TEST_SUITE_P(Program, ConfigurationPlaceTest, testing::ValuesIn(PLACE_CASES),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return test_name_of(info.param.name); });

}  // namespace
}  // namespace core_test
