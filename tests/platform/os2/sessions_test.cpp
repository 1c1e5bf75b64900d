/*
 * Starts programs through DosStartSession and compares the command they received with the one
 * expected. The fixture opens a FIFO before any start and names it in the environment; the program
 * at ARGV_RECORDER writes its arguments and some facts about its process there, and report() turns
 * them into lines. start() fills the STARTDATA and hands back the result code and, on request, the
 * object name. Sessions that fail, end at once or are merely recorded are checked without the
 * FIFO. The environment and the recording hook belong to the process, so SetUp and TearDown put
 * them in a known state around each test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/os2/sessions.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/support/scratch_directory.h"

namespace {

constexpr int ANSWER_LIMIT_MS = 20'000;  // only a broken start ever waits this long

char editor_title[] = "q-editor";

// The started program writes its report into a FIFO, so the test learns that
// it ran (and what it got) without waiting for any time to pass.
class Sessions : public ::testing::Test {
protected:
    void SetUp() override
    {
        fifo_ = (dir_ / "report").string();
        ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
        // The last argument 1 overwrites, so a value that an earlier test set does not reach this
        // one.
        setenv("ARGV_RECORDER_OUT", fifo_.c_str(), 1);
        setenv("MARVOLIN2_EDITOR", ARGV_RECORDER, 1);
        // A non-blocking open for reading succeeds although nobody writes yet. It has to come
        // before the start: a program that opens the FIFO for writing would otherwise block until
        // a reader appears.
        reader_ = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader_, 0);
    }

    void TearDown() override
    {
        // The recording state outlives the fixture. Left on, it would keep the next test's program
        // from starting, and report() would wait in vain.
        os2_test::record_session_starts(false);
        os2_test::clear_session_starts();
        // When SetUp stopped before the open, reader_ is still -1 and close fails harmlessly with
        // EBADF.
        close(reader_);
    }

    // object: where a failed start names what it could not start.
    static APIRET start(const char* program, const std::string& inputs, std::string* object = nullptr,
                        ULONG object_size = 64)
    {
        STARTDATA data{};
        data.Length = 60;
        data.Related = SSF_RELATED_INDEPENDENT;
        data.FgBg = SSF_FGBG_FORE;
        data.PgmTitle = editor_title;
        // PgmName and PgmInputs take pointers to writable characters, so the texts are copied into
        // locals that live until the call has returned.
        std::string name = program;
        std::string input_text = inputs;
        data.PgmName = name.data();
        data.PgmInputs = reinterpret_cast<PBYTE>(input_text.data());
        data.SessionType = SSF_TYPE_PM;
        // Filled with x and not with zeros, so that a name stored without its terminator, or not
        // stored, shows up in the comparison.
        std::vector<char> buffer(object_size, 'x');
        if (object != nullptr) {
            data.ObjectBuffer = buffer.data();
            data.ObjectBuffLen = object_size;
        }
        ULONG session = 0;
        PID pid = 0;
        const APIRET result = DosStartSession(&data, &session, &pid);
        // strnlen stops at the end of the buffer even when no terminator was written.
        if (object != nullptr)
            object->assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
        return result;
    }

    // The report's lines, once the started program has closed the FIFO.
    std::vector<std::string> report()
    {
        std::string text;
        for (;;) {
            // Before the program has opened the FIFO a read would return 0, just like the end of
            // the report. poll waits until there is data or a writer has closed. The limit applies
            // to each wait, not to the whole report.
            pollfd waiting{reader_, POLLIN, 0};
            if (poll(&waiting, 1, ANSWER_LIMIT_MS) <= 0) {
                ADD_FAILURE() << "the program never reported";
                break;
            }
            char buffer[512];
            const ssize_t got = read(reader_, buffer, sizeof buffer);
            // 0 means that the last writer has closed the FIFO: the report is complete.
            if (got <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        std::vector<std::string> lines;
        std::size_t start = 0;
        // A line counts once its newline is there; text after the last newline is dropped.
        // "a\nb\nc" gives a and b.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    // The current directory: where a shell would leave its traces.
    const test_support::CurrentScratchDirectory scratch_{"os2-session"};
    // Refers into scratch_, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    const std::filesystem::path& dir_ = scratch_.path();
    std::string fifo_;
    int reader_ = -1;
};

// Started from a thread at idle-time class, as the viewer's PM thread runs.
TEST_F(Sessions, TheEditorGetsTheHostPathAsOneArgumentAndNoShellRuns)
{
    // Run by a shell, the substitutions and the redirection could create files in the current
    // directory, which the loop at the end looks for. The quotes and the blanks would also break
    // the argument apart.
    const std::string tricky = "it's \"q\"; $(touch by_dollar) `touch by_backtick` | & > by_redirect";
    // SCHED_IDLE and SCHED_OTHER both demand priority 0, so one zeroed parameter serves for both
    // switches.
    sched_param none{};
    ASSERT_EQ(sched_setscheduler(0, SCHED_IDLE, &none), 0);
    const APIRET started = start("e.exe", "C:\\tmp\\a  b\\" + tricky + "\\marvolin2.conf");
    // Back to the regular class before the result is asserted: a failed ASSERT returns at once and
    // would leave the test thread at idle class for the tests that follow.
    sched_setscheduler(0, SCHED_OTHER, &none);
    ASSERT_EQ(started, NO_ERROR);
    const std::vector<std::string> lines = report();
    // The drive is dropped and backslashes become slashes, while the double blank in "a  b"
    // survives. usual_class=1 is expected although the starting thread was at SCHED_IDLE.
    const std::vector<std::string> expected = {
        std::string("arg=") + ARGV_RECORDER,
        "arg=/tmp/a  b/" + tricky + "/marvolin2.conf",
        "session_leader=1",
        "stdin_is_null=1",
        "usual_class=1",
    };
    EXPECT_EQ(lines, expected);
    for (const char* trace : {"by_dollar", "by_backtick", "by_redirect"})
        EXPECT_FALSE(std::filesystem::exists(dir_ / trace)) << trace;
}

TEST_F(Sessions, TheEditorSettingCarriesArgumentsAsAnExecLine)
{
    // Quotes group words and are themselves removed, so "a b" arrives as one argument. %f is
    // replaced where it stands, inside --file=, and the path is not added a second time among the
    // arguments compared.
    setenv("MARVOLIN2_EDITOR", (std::string("\"") + ARGV_RECORDER + "\" --wait \"a b\" --file=%f").c_str(), 1);
    ASSERT_EQ(start("e.exe", "C:\\x\\marvolin2.conf"), NO_ERROR);
    const std::vector<std::string> lines = report();
    // Must be fatal: the copy below takes four lines from the start and would run past the end of
    // a shorter report.
    ASSERT_GE(lines.size(), 4u);
    const std::vector<std::string> arguments(lines.begin(), lines.begin() + 4);
    const std::vector<std::string> expected = {std::string("arg=") + ARGV_RECORDER, "arg=--wait", "arg=a b",
                                               "arg=--file=/x/marvolin2.conf"};
    EXPECT_EQ(arguments, expected);
}

TEST_F(Sessions, ASettingThatIsNoCommandLineIsRefusedWithWhatIsWrong)
{
    setenv("MARVOLIN2_EDITOR", "edit \"my file", 1);
    std::string object;
    // A setting that cannot be split has an error code of its own, apart from ERROR_FILE_NOT_FOUND
    // for a missing program. The buffer then holds the setting with the reason in parentheses.
    EXPECT_EQ(start("e.exe", "C:\\x.conf", &object, 128), ERROR_INVALID_NAME);
    EXPECT_EQ(object, "edit \"my file (a quote is not closed)");
}

// How the session's program ended, once: here one that fails at once.
TEST_F(Sessions, ASessionThatEndedTellsHowOnce)
{
    setenv("MARVOLIN2_EDITOR", "false", 1);
    // Calls DosStartSession directly, because start() discards the session id that session_ended
    // needs.
    STARTDATA data{};
    data.Length = 60;
    char name[] = "e.exe";
    char inputs[] = "C:\\x.conf";
    data.PgmName = name;
    data.PgmInputs = reinterpret_cast<PBYTE>(inputs);
    ULONG session = 0;
    PID pid = 0;
    ASSERT_EQ(DosStartSession(&data, &session, &pid), NO_ERROR);
    int status = -1;
    char program[16] = {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ANSWER_LIMIT_MS);
    bool ended = false;
    // The program ends in its own time, so the question is repeated. Assigning inside the
    // condition keeps the last answer, so an end seen in the final round still counts after the
    // deadline.
    while (!(ended = session_ended(session, &status, program, sizeof program)) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(ended) << "the session never ended";
    // This is the exit code itself; a raw wait status for exit code 1 would be 256.
    EXPECT_EQ(status, 1);
    EXPECT_STREQ(program, "false");
    EXPECT_FALSE(session_ended(session, &status, program, sizeof program)) << "told twice";
    EXPECT_FALSE(session_ended(session + 1000000, &status, program, sizeof program)) << "a session not ours";
}

TEST_F(Sessions, TheSystemEditorsNameIgnoresCase)
{
    // The literal holds two backslashes after the drive; they come out as a single slash.
    ASSERT_EQ(start("E.EXE", "C:\\\\marvolin2.conf"), NO_ERROR);
    const std::vector<std::string> lines = report();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "arg=/marvolin2.conf");
}

TEST_F(Sessions, AnotherProgramGetsTheInputsAsTheyAre)
{
    // For a program other than e.exe the inputs are no path to convert: drive and backslash stay,
    // and the blank does not split them.
    ASSERT_EQ(start(ARGV_RECORDER, "C:\\x y"), NO_ERROR);
    const std::vector<std::string> lines = report();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "arg=C:\\x y");
}

TEST_F(Sessions, AMissingEditorIsAnErrorThatNamesTheProgramTried)
{
    setenv("MARVOLIN2_EDITOR", "/nonexistent/editor", 1);
    struct Case { ULONG size; const char* named; };
    // The name is cut to fit together with its terminator: 5 bytes hold the four characters /non
    // and the zero, and 1 byte holds the zero alone.
    for (const Case c : {Case{64, "/nonexistent/editor"}, Case{5, "/non"}, Case{1, ""}}) {
        SCOPED_TRACE(c.size);
        std::string object;
        EXPECT_EQ(start("e.exe", "C:\\x.conf", &object, c.size), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(object, c.named);
    }
    EXPECT_EQ(start("e.exe", "C:\\x.conf"), ERROR_FILE_NOT_FOUND) << "without a buffer for the name";
}

TEST_F(Sessions, WhileRecordingNothingStartsAndTheCommandIsKept)
{
    os2_test::record_session_starts(true);
    setenv("MARVOLIN2_EDITOR", "/opt/my editor/bin/edit --new", 1);
    // This setting has no %f, so the path is appended as the last argument.
    ASSERT_EQ(start("e.exe", "C:\\home\\cam\\marvolin2.conf"), NO_ERROR);
    // Without the setting the file goes to xdg-open, which the second recorded start shows.
    unsetenv("MARVOLIN2_EDITOR");
    ASSERT_EQ(start("e.exe", "C:\\home\\cam\\marvolin2.conf"), NO_ERROR);

    const std::vector<os2_test::SessionStart> starts = os2_test::session_starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].program, "e.exe");
    EXPECT_EQ(starts[0].title, "q-editor");
    EXPECT_EQ(starts[0].inputs, "C:\\home\\cam\\marvolin2.conf");
    const std::vector<std::string> named = {"/opt/my", "editor/bin/edit", "--new", "/home/cam/marvolin2.conf"};
    EXPECT_EQ(starts[0].argv, named) << "the setting is split at its blanks";
    const std::vector<std::string> desktop = {"xdg-open", "/home/cam/marvolin2.conf"};
    EXPECT_EQ(starts[1].argv, desktop);
}

}  // namespace
