// Start-up against faults of its surroundings, with the real program: a
// configured port with no camera behind it, and configuration files that are
// binary junk, huge, or not a file at all.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "tests/e2e/wait_until.h"
#include "tests/faults/program_run.h"
#include "tests/faults/scratch_dir.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

constexpr auto STARTUP_FAILURE_DEADLINE = 2s;
constexpr auto RUNNING_DEADLINE = 20s;
constexpr auto EXIT_DEADLINE = 5s;

constexpr const char* CONFIG = "marvolin2.conf";
constexpr const char* SIM_LOG = "sim.log";
constexpr const char* OPEN_REPORT = "Cannot open configuration file!";

// The simulator logs each command with its parameter: brightness 11,
// contrast 25, white balance 31, the frame command 7.
std::string command_line(int command, int parameter)
{
    return std::to_string(command) + " " + std::to_string(parameter) + "\n";
}
constexpr int BRIGHTNESS = 11;
constexpr int CONTRAST = 25;
constexpr int WHITE_BALANCE = 31;
constexpr const char* FRAME_COMMAND = "\n7 ";

constexpr int DEFAULT_BRIGHTNESS = 135;
constexpr int DEFAULT_CONTRAST = 200;
constexpr int DEFAULT_WHITE_BALANCE = 128;

TEST(StartupFaultTest, ConfiguredPortWithoutCameraEndsStartupQuicklyWithStatus1)
{
    ScratchDir dir;
    dir.write(CONFIG, "port 0x278\n");
    Program program({.cwd = dir.path(), .fastio = "sim,pace=fast,camera=0x378"});

    const auto status = program.wait_for_exit(STARTUP_FAILURE_DEADLINE);
    ASSERT_TRUE(status) << "start-up still waits for a camera that is not there; output:\n" << program.output();
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    EXPECT_EQ(program.output(), "QuickCam not answering on port 0x278.\nCannot open QuickCam; exiting.\n");
}

// ---- Configuration files that are not what a user writes ------------------

// Letters that begin no key ("port", "height", "width", "bpp", "brightness",
// "whitebal", "contrast", "exposure"), so random text built from them holds
// none of the keys.
constexpr std::string_view KEYLESS_CHARACTERS = "adfgijklmnoqrsuvxyz0123456789 .,;:=#-+\t";

constexpr std::size_t JUNK_BYTES = 64 * 1024;
constexpr std::size_t HUGE_FILE_BYTES = 50u * 1024 * 1024;
constexpr std::size_t HUGE_LINE_MAX = 300;  // longer than the reader's line buffer now and then
constexpr int HUGE_FILE_LAST_BRIGHTNESS = 77;

// Random bytes, NUL and line feeds included, in which no key happens to occur.
void write_binary_junk(const ScratchDir& dir)
{
    std::mt19937 random(20240601);
    std::string junk(JUNK_BYTES, '\0');
    for (char& byte : junk)
        byte = static_cast<char>(random() & 0xFF);
    for (const char* key : {"port", "height", "width", "bpp", "brightness", "whitebal", "contrast", "exposure"})
        for (std::size_t at = junk.find(key); at != std::string::npos; at = junk.find(key, at))
            junk[at] = '\x01';
    dir.write(CONFIG, junk);
}

// 50 MB of random lines without a key, then one line that sets the
// brightness: it only counts if the reader got through the whole file.
void write_huge_file(const ScratchDir& dir)
{
    std::mt19937 random(20240602);
    std::string text;
    text.reserve(HUGE_FILE_BYTES + HUGE_LINE_MAX);
    while (text.size() < HUGE_FILE_BYTES) {
        const std::size_t length = random() % HUGE_LINE_MAX;
        for (std::size_t i = 0; i < length; ++i)
            text += KEYLESS_CHARACTERS[random() % KEYLESS_CHARACTERS.size()];
        text += '\n';
    }
    text += "brightness " + std::to_string(HUGE_FILE_LAST_BRIGHTNESS) + "\n";
    dir.write(CONFIG, text);
}

void make_directory_instead(const ScratchDir& dir)
{
    std::filesystem::create_directory(dir / CONFIG);
}

struct ConfigCase {
    const char* name;
    std::function<void(const ScratchDir&)> make;
    int brightness_sent;
};

const ConfigCase CONFIG_CASES[] = {
    {"BinaryJunk", write_binary_junk, DEFAULT_BRIGHTNESS},
    {"Huge", write_huge_file, HUGE_FILE_LAST_BRIGHTNESS},
    // Opening a directory for reading works; reading it fails at once, which
    // the reader takes as the end of the file: an empty configuration.
    {"DirectoryOfThatName", make_directory_instead, DEFAULT_BRIGHTNESS},
};

// Test names and failure reports name the case.
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

class ConfigFaultTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigFaultTest, RunsOnWhatItReadsAndEndsNormallyOnSigterm)
{
    ScratchDir dir;
    GetParam().make(dir);
    const std::string log = (dir / SIM_LOG).string();
    Program program({.cwd = dir.path(), .fastio = "sim,pace=fast,scene=ramp,log=" + log});

    ASSERT_TRUE(e2e::wait_until([&] { return count_of(dir.read(SIM_LOG), FRAME_COMMAND) >= 2; },
                                RUNNING_DEADLINE))
        << "the camera never got to scanning; output:\n" << program.output();
    program.process().send_signal(SIGTERM);
    const auto status = program.wait_for_exit(EXIT_DEADLINE);
    ASSERT_TRUE(status) << "still running after SIGTERM";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe() << "\n" << program.output();

    // What the file did not set keeps its default; the settings sent show it.
    const std::string sent = dir.read(SIM_LOG);
    EXPECT_NE(sent.find(command_line(BRIGHTNESS, GetParam().brightness_sent)), std::string::npos) << sent;
    EXPECT_NE(sent.find(command_line(CONTRAST, DEFAULT_CONTRAST)), std::string::npos) << sent;
    EXPECT_NE(sent.find(command_line(WHITE_BALANCE, DEFAULT_WHITE_BALANCE)), std::string::npos) << sent;
    EXPECT_EQ(program.output().find(OPEN_REPORT), std::string::npos) << program.output();
}

TEST_P(ConfigFaultTest, WithoutCameraEndsWithStatus1AfterReadingIt)
{
    ScratchDir dir;
    GetParam().make(dir);
    Program program({.cwd = dir.path(), .fastio = "sim,pace=fast,camera=none"});

    const auto status = program.wait_for_exit(RUNNING_DEADLINE);
    ASSERT_TRUE(status) << "still running; output:\n" << program.output();
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    EXPECT_EQ(program.output(), "Qcam not found\nCannot open QuickCam; exiting.\n");
}

INSTANTIATE_TEST_SUITE_P(Files, ConfigFaultTest, ::testing::ValuesIn(CONFIG_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults
