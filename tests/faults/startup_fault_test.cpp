// Start-up against faults of its surroundings, with the real program: a
// configured port with no camera behind it, and configuration files that are
// binary junk, huge (only the first 64 KiB are read), or not a file at all
// (refused); their questionable lines are told as notes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "tests/e2e/wait_until.h"
#include "tests/faults/program_run.h"
#include "tests/support/deadlines.h"
#include "tests/support/scratch_directory.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

constexpr auto STARTUP_FAILURE_DEADLINE = 2s;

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
    test_support::ScratchDirectory dir;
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
void write_binary_junk(const test_support::ScratchDirectory& dir)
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
// brightness: the reader stops long before it (at 64 KiB), and says so.
void write_huge_file(const test_support::ScratchDirectory& dir)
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

void make_directory_instead(const test_support::ScratchDirectory& dir)
{
    std::filesystem::create_directory(dir / CONFIG);
}

struct ConfigCase {
    const char* name;
    std::function<void(const test_support::ScratchDirectory&)> make;
    int brightness_sent;
    const char* told;  // a line the start-up writes about the file; "": none but notes on its lines
};

const ConfigCase CONFIG_CASES[] = {
    {"BinaryJunk", write_binary_junk, DEFAULT_BRIGHTNESS, ""},
    {"Huge", write_huge_file, DEFAULT_BRIGHTNESS,
     "marvolin2.conf: only the first 65536 bytes are read, the rest is ignored\n"},
    // Not a file to read: refused, as a missing one is.
    {"DirectoryOfThatName", make_directory_instead, DEFAULT_BRIGHTNESS,
     "Cannot open configuration file!: Is a directory\n"},
};

// What start-up said about the file before the lines of `end`: notes on its
// lines, and the case's own line.
void expect_only_notes_before(const std::string& output, const std::string& end, const ConfigCase& c)
{
    ASSERT_GE(output.size(), end.size()) << output;
    EXPECT_EQ(output.substr(output.size() - end.size()), end) << output;
    std::string before = output.substr(0, output.size() - end.size());
    if (c.told[0] != '\0') {
        const std::size_t at = before.find(c.told);
        ASSERT_NE(at, std::string::npos) << "not told: " << c.told << "\n" << output;
        before.erase(at, std::string(c.told).size());
    }
    for (std::size_t from = 0; from < before.size();) {
        const std::size_t end_of_line = before.find('\n', from);
        const std::string line = before.substr(from, end_of_line - from);
        EXPECT_EQ(line.rfind("marvolin2.conf:", 0), 0u) << "not a note on the file: " << line;
        from = end_of_line == std::string::npos ? before.size() : end_of_line + 1;
    }
}

// Test names and failure reports name the case.
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

class ConfigFaultTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigFaultTest, RunsOnWhatItReadsAndEndsNormallyOnSigterm)
{
    test_support::ScratchDirectory dir;
    GetParam().make(dir);
    const std::string log = (dir / SIM_LOG).string();
    Program program({.cwd = dir.path(), .fastio = "sim,pace=fast,scene=ramp,log=" + log});

    ASSERT_TRUE(e2e::wait_until([&] { return count_of(dir.read(SIM_LOG), FRAME_COMMAND) >= 2; },
                                deadlines::PROGRAM_START))
        << "the camera never got to scanning; output:\n" << program.output();
    program.process().send_signal(SIGTERM);
    const auto status = program.wait_for_exit(deadlines::PROGRAM_EXIT);
    ASSERT_TRUE(status) << "still running after SIGTERM";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe() << "\n" << program.output();

    // What the file did not set keeps its default; the settings sent show it.
    const std::string sent = dir.read(SIM_LOG);
    EXPECT_NE(sent.find(command_line(BRIGHTNESS, GetParam().brightness_sent)), std::string::npos) << sent;
    EXPECT_NE(sent.find(command_line(CONTRAST, DEFAULT_CONTRAST)), std::string::npos) << sent;
    EXPECT_NE(sent.find(command_line(WHITE_BALANCE, DEFAULT_WHITE_BALANCE)), std::string::npos) << sent;
    if (GetParam().told[0] != '\0')
        EXPECT_NE(program.output().find(GetParam().told), std::string::npos) << program.output();
    else
        EXPECT_EQ(program.output().find(OPEN_REPORT), std::string::npos) << program.output();
}

TEST_P(ConfigFaultTest, WithoutCameraEndsWithStatus1AfterReadingIt)
{
    test_support::ScratchDirectory dir;
    GetParam().make(dir);
    Program program({.cwd = dir.path(), .fastio = "sim,pace=fast,camera=none"});

    const auto status = program.wait_for_exit(deadlines::PROGRAM_START);
    ASSERT_TRUE(status) << "still running; output:\n" << program.output();
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    expect_only_notes_before(program.output(), "Qcam not found\nCannot open QuickCam; exiting.\n", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Files, ConfigFaultTest, ::testing::ValuesIn(CONFIG_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults
