// The command line: --help and -h print the usage on standard output,
// --version the name and the build's version; an argument the program does
// not know gets one line on standard error and status 2. None of them
// starts the camera or opens a window.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/e2e/child_process.h"
#include "tests/support/text_lines.h"

namespace e2e {
namespace {

using text_lines::lines_of;

constexpr int bad_argument_status = 2;
constexpr std::size_t terminal_width = 80;

struct Streams {
    ToolRun out;  // standard output alone
    ToolRun err;  // standard error alone
};

std::string quoted(const std::string& word) { return "'" + word + "'"; }

// Runs the program without a display and with a camera that would answer,
// so that starting by mistake shows in the output, not in a hang.
ToolRun run_shell(const std::string& redirected_command)
{
    return run_tool({"sh", "-c", redirected_command},
                    environment_with({"DISPLAY", "WAYLAND_DISPLAY", "FASTIO"}, {"FASTIO=sim,pace=fast"}));
}

std::string command_of(const std::vector<std::string>& arguments)
{
    std::string command = std::string("exec ") + quoted(MARVOLIN2_BINARY);
    for (const std::string& a : arguments)
        command += " " + quoted(a);
    return command;
}

Streams run_program(const std::vector<std::string>& arguments)
{
    const std::string command = command_of(arguments);
    return {run_shell(command + " 2>/dev/null"), run_shell(command + " 2>&1 >/dev/null")};
}

TEST(CommandLineTest, HelpTellsWhatTheProgramDoesItsFileKeysSettingsAndPictures)
{
    const Streams help = run_program({"--help"});
    ASSERT_TRUE(help.out.ok()) << help.out.status.describe();
    EXPECT_EQ(help.err.output, "");
    const std::string& text = help.out.output;
    EXPECT_EQ(text.rfind("usage: marvolin2", 0), 0u) << text;
    for (const char* part : {"--desktop", "--help", "-h", "--version",                                  // options
                             "marvolin2.conf", "port", "width", "height", "bpp", "brightness", "contrast",
                             "whitebal", "exposure", "beep", "video_format", "timelapse_interval",
                             "timelapse_fps",                                                           // the file
                             "FASTIO", "auto", "ppdev", "direct", "sim",                                // port access
                             "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",                            // keys
                             "qcam.pbm", "qcam.0.pbm", "current directory",                             // pictures
                             "qcam-YYYYMMDD-HHMMSS.mp4",                                                // videos
                             "MARVOLIN2_EDITOR", "MARVOLIN2_PIPEWIRE", "DISPLAY", "WAYLAND_DISPLAY"})   // settings
        EXPECT_NE(text.find(part), std::string::npos) << "the usage does not mention " << part;
    for (const char* key : {"camera", "bidir", "scene", "pace", "ack", "unplug", "replug", "log", "seed"})
        EXPECT_NE(text.find(std::string(key) + "="), std::string::npos) << "the usage lacks the simulator's " << key;
    for (const std::string& line : lines_of(text))
        EXPECT_LE(line.size(), terminal_width) << "too wide for a terminal: " << line;

    const Streams short_help = run_program({"-h"});
    EXPECT_TRUE(short_help.out.ok());
    EXPECT_EQ(short_help.out.output, text);
}

TEST(CommandLineTest, VersionIsTheNameAndTheProjectVersion)
{
    const Streams version = run_program({"--version"});
    ASSERT_TRUE(version.out.ok()) << version.out.status.describe();
    EXPECT_EQ(version.out.output, std::string("marvolin2 ") + MARVOLIN2_VERSION + "\n");
    EXPECT_EQ(version.err.output, "");
}

struct RejectedCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* line;
};
void PrintTo(const RejectedCase& c, std::ostream* out) { *out << c.name; }

const RejectedCase rejected_cases[] = {
    {"UnknownLongOption", {"--fullscreen"},
     "marvolin2: unknown option '--fullscreen' (marvolin2 --help lists the options)\n"},
    {"UnknownShortOption", {"-v"}, "marvolin2: unknown option '-v' (marvolin2 --help lists the options)\n"},
    {"Word", {"help"}, "marvolin2: unexpected argument 'help' (marvolin2 --help lists the options)\n"},
    // The first argument that decides, decides: here before --help is seen.
    {"UnknownBeforeHelp", {"--desktop", "--bogus", "--help"},
     "marvolin2: unknown option '--bogus' (marvolin2 --help lists the options)\n"},
    // --help and --version stand alone.
    {"HelpWithAnArgument", {"--help", "extra"},
     "marvolin2: --help takes no other argument, not 'extra' (marvolin2 --help lists the options)\n"},
    {"VersionAfterAnOption", {"--desktop", "--version"},
     "marvolin2: --version takes no other argument, not '--desktop' (marvolin2 --help lists the options)\n"},
};

class RejectedArgumentTest : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedArgumentTest, OneLineOnStandardErrorAndStatus2)
{
    const Streams run = run_program(GetParam().arguments);
    EXPECT_TRUE(run.err.status.exited && run.err.status.code == bad_argument_status) << run.err.status.describe();
    EXPECT_EQ(run.err.output, GetParam().line);
    EXPECT_EQ(run.out.output, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, RejectedArgumentTest, ::testing::ValuesIn(rejected_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A usage that cannot be written (a full disk) is a failure, not a silent
// success.
TEST(CommandLineTest, HelpThatCannotBeWrittenFails)
{
    const ToolRun run = run_shell(command_of({"--help"}) + " 2>&1 >/dev/full");
    EXPECT_TRUE(run.status.exited && run.status.code == 1) << run.status.describe();
    EXPECT_EQ(run.output, "marvolin2: cannot write to standard output\n");
}

}  // namespace
}  // namespace e2e
