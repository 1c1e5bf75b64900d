// F4 in a directory whose name a shell would take apart, or that holds a
// backslash: the editor, named with an argument of its own, gets the
// configuration file's path as one argument, and no shell runs. An editor
// that cannot be started, or that ends at once in failure, is told in the
// title, on standard error and in a box, with the program that was tried,
// and no restart notice follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/program_session.h"
#include "tests/e2e/wait_until.h"
#include "tests/faults/x_session.h"
#include "tests/support/deadlines.h"
#include "tests/support/scratch_directory.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

// The program pauses a second after the start before its notice.
constexpr auto NOTICE_DEADLINE = 5s;

constexpr const char* NOTICE_TITLE = "Info";
// What a shell would do with the name if the path went through one.
constexpr const char* SHELL_MARKS[] = {"pwned", "ticked", "semi"};
const std::string AWKWARD_NAME =
    "cam dir 'single' \"double\"; touch semi; $(touch pwned) `touch ticked` & | > < * ? ~ # back\\slash %f";
constexpr const char* NO_EDITOR_TITLE = "Editor";

std::vector<std::string> split_at_nul(const std::string& bytes)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', from)) {
        parts.push_back(bytes.substr(from, end - from));
        from = end + 1;
    }
    return parts;
}

TEST(EditorStartTest, PathWithShellCharactersReachesTheEditorAsOneArgument)
{
    test_support::ScratchDirectory base;
    const std::filesystem::path cwd = base / AWKWARD_NAME;
    std::filesystem::create_directory(cwd);
    std::ofstream(cwd / "marvolin2.conf") << "width 80\nheight 60\n";
    const std::filesystem::path argv_file = base / "editor-argv";

    XSession session;
    session.launch({.cwd = cwd,
                    .environment = {std::string("MARVOLIN2_EDITOR=\"") + ARGV_WRITER + "\" --wait",
                                    "FAULTS_ARGV_FILE=" + argv_file.string()},
                    .output = base / "output.txt"});
    const auto main = session.wait_for_title(e2e::is_frame_rate_title, deadlines::PROGRAM_START);
    ASSERT_TRUE(main) << session.program().output();

    ASSERT_TRUE(session.press(*main, {"F4"}));
    const auto notice = session.wait_for_window(NOTICE_TITLE, NOTICE_DEADLINE);
    ASSERT_TRUE(notice) << "no restart notice after F4";
    ASSERT_TRUE(e2e::wait_until([&] { return std::filesystem::exists(argv_file); }, NOTICE_DEADLINE))
        << "the editor was not started";
    ASSERT_TRUE(session.press(*notice, {"Return"}));
    EXPECT_TRUE(e2e::wait_until([&] { return !e2e::find_window_titled(session.display(), NOTICE_TITLE); },
                                NOTICE_DEADLINE));

    const std::vector<std::string> argv = split_at_nul(base.read("editor-argv"));
    ASSERT_EQ(argv.size(), 3u);
    EXPECT_EQ(argv[0], ARGV_WRITER);
    EXPECT_EQ(argv[1], "--wait");
    EXPECT_EQ(argv[2], (cwd / "marvolin2.conf").string());
    for (const char* mark : SHELL_MARKS) {
        EXPECT_FALSE(std::filesystem::exists(base / mark)) << mark;
        EXPECT_FALSE(std::filesystem::exists(cwd / mark)) << mark;
    }

    ASSERT_TRUE(session.press(*main, {"F3"}));
    const auto status = session.program().wait_for_exit(deadlines::PROGRAM_EXIT);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

struct FailedEditorCase {
    const char* name;
    const char* setting;  // MARVOLIN2_EDITOR
    const char* told;     // after "cannot start the editor "
};
void PrintTo(const FailedEditorCase& c, std::ostream* out) { *out << c.name; }

const FailedEditorCase FAILED_EDITORS[] = {
    {"NotFound", "/nonexistent/editor --wait", "/nonexistent/editor: file not found"},
    // As xdg-open ends when it finds no editor for the file.
    {"EndsAtOnce", "false", "false: it ended at once with status 1"},
};

class FailedEditorTest : public ::testing::TestWithParam<FailedEditorCase> {};

TEST_P(FailedEditorTest, IsToldWithWhatWasTriedAndNoRestartNoticeFollows)
{
    const FailedEditorCase& c = GetParam();
    const std::string told = std::string("cannot start the editor ") + c.told;
    test_support::ScratchDirectory dir;
    dir.write("marvolin2.conf", "width 80\nheight 60\n");
    XSession session;
    session.launch({.cwd = dir.path(), .environment = {std::string("MARVOLIN2_EDITOR=") + c.setting}});
    const auto main = session.wait_for_title(e2e::is_frame_rate_title, deadlines::PROGRAM_START);
    ASSERT_TRUE(main) << session.program().output();

    ASSERT_TRUE(session.press(*main, {"F4"}));
    const auto box = session.wait_for_window(NO_EDITOR_TITLE, NOTICE_DEADLINE);
    ASSERT_TRUE(box) << "no box said that no editor was started";
    EXPECT_TRUE(session.wait_for_title([&](const std::string& title) { return title == "QuickCam: " + told; },
                                       NOTICE_DEADLINE))
        << "the title did not tell";
    EXPECT_TRUE(session.program().wait_for_output("marvolin2: " + told + "\n", NOTICE_DEADLINE));
    ASSERT_TRUE(session.press(*box, {"Return"}));
    EXPECT_TRUE(e2e::wait_until([&] { return !e2e::find_window_titled(session.display(), NO_EDITOR_TITLE); },
                                NOTICE_DEADLINE));
    EXPECT_FALSE(e2e::find_window_titled(session.display(), NOTICE_TITLE)) << "a restart notice after no editor";

    ASSERT_TRUE(session.press(*main, {"F3"}));
    const auto status = session.program().wait_for_exit(deadlines::PROGRAM_EXIT);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_FALSE(e2e::find_window_titled(session.display(), NOTICE_TITLE)) << "a restart notice after no editor";
}

INSTANTIATE_TEST_SUITE_P(Editors, FailedEditorTest, ::testing::ValuesIn(FAILED_EDITORS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults
