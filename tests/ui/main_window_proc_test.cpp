// The main window procedure: what each command and key does to the
// recording state, the interval and the process priority, which messages it
// posts and which dialog it opens; the editor start; the title; and the
// blitter set-up for the visible region.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

#include "capture/capture_loop.h"
#include "capture/picture_recording.h"
#include "capture/title_report.h"
#include "core/control_state.h"
#include "core/video_control.h"
#include "tests/hooks/core_test_hooks.h"
#include "tests/hooks/dive_test_hooks.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/hooks/pm_test_hooks.h"
#include "tests/support/scratch_directory.h"
#include "tests/ui/support/main_window.h"
#include "ui/command_ids.h"

namespace ui_test {
namespace {

// Feeds input to the real window procedure while hooks record its effects on the system: priority
// changes and session starts are noted, sleeps are skipped, and message boxes are answered. Tests
// that need something else replace a hook in their own body.
class MainWindowProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os2_test::suppress_priority_changes(true);
        os2_test::clear_priority_calls();
        os2_test::record_session_starts(true);
        os2_test::clear_session_starts();
        os2_test::skip_sleeps(true);
        pm_test::answer_message_boxes(true);
        pm_test::clear_message_boxes();
        // Notes which dialog was opened and closes it at once, since a modal dialog left open
        // would keep the window procedure from returning.
        pm_test::on_dialog_open([this](HWND dialog, ULONG id) {
            opened.push_back(id);
            pm_test::close_dialog(dialog);
        });
    }

    void TearDown() override
    {
        // The callback holds a pointer to this fixture, so it has to go before the fixture does.
        pm_test::on_dialog_open({});
        pm_test::answer_message_boxes(false);
        os2_test::record_session_starts(false);
        os2_test::skip_sleeps(false);
        os2_test::suppress_priority_changes(false);
    }

    PlainCamera plain;
    std::vector<ULONG> opened;
};

// How a case reaches the window: a menu command, a key press, an auto-repeated press, a key
// release, or a bare message.
enum class Input { Command, KeyDown, KeyRepeat, KeyUp, Message };

// A recorded priority change without its id, which the test checks separately to be 0, the calling
// process itself.
struct Priority {
    ULONG scope, priority_class;
    LONG delta;
    bool operator==(const Priority&) const = default;
};

// The starting state and interval, one input, and everything it may affect afterwards. Among the
// states, 0 is a picture due, 1 is live, and from 2 up a sequence is running, where state 2 stands
// for picture number 0.
struct ProcCase {
    const char* what;
    std::int32_t state, minutes, seconds;
    Input input;
    ULONG value;  // command, virtual key or message
    std::int32_t state_after, minutes_after, seconds_after;
    std::vector<Priority> priorities;
    std::vector<Posted> posted;
    std::vector<ULONG> dialogs;
};

// A sequence raises the whole process to the regular class, and going back to live returns it to
// idle time.
const Priority SEQUENCE_PRIORITY{PRTYS_PROCESS, PRTYC_REGULAR, 15};
const Priority LIVE_PRIORITY{PRTYS_PROCESS, PRTYC_IDLETIME, 0};

TEST_F(MainWindowProcTest, CommandsAndKeysChangeStateAndPostOrOpen)
{
    using enum Input;
    // State 0 means two things, told apart by the interval. With 0:00 a single picture is due, so
    // F6 leaves the state at 0 and lets the sequence follow; with 0:30 timed pictures are running,
    // so F6 stops them and the state becomes 1. F6 keeps the interval, whereas the automatic
    // command clears it, and does so without opening its dialog even when the state is already
    // live.
    const ProcCase cases[] = {
        {"TakeAPic", 1, 0, 0, Command, ID_TAKE_PICTURE, 0, 0, 0, {}, {}, {}},
        {"F5 during a sequence", 7, 0, 0, KeyDown, VK_F5, 0, 0, 0, {}, {}, {}},
        {"F5 repeated", 1, 0, 0, KeyRepeat, VK_F5, 0, 0, 0, {}, {}, {}},
        {"F5 released", 1, 0, 0, KeyUp, VK_F5, 1, 0, 0, {}, {}, {}},
        {"sequence starts at 0", 1, 0, 0, Command, ID_SEQUENCE, 2, 0, 0, {SEQUENCE_PRIORITY}, {}, {}},
        {"F6 starts a sequence", 1, 0, 0, KeyDown, VK_F6, 2, 0, 0, {SEQUENCE_PRIORITY}, {}, {}},
        {"F6 stops a sequence", 9, 0, 0, KeyDown, VK_F6, 1, 0, 0, {LIVE_PRIORITY}, {}, {}},
        // Keys act in order: the sequence starts once the picture is taken.
        {"F6 while a picture is due", 0, 0, 0, KeyDown, VK_F6, 0, 0, 0, {SEQUENCE_PRIORITY}, {}, {}},
        {"F6 stops timed pictures", 0, 0, 30, KeyDown, VK_F6, 1, 0, 30, {LIVE_PRIORITY}, {}, {}},
        {"F5 during timed pictures", 5, 1, 0, KeyDown, VK_F5, 0, 1, 0, {}, {}, {}},
        {"F6 held toggles at each repeat", 2, 0, 0, KeyRepeat, VK_F6, 1, 0, 0, {LIVE_PRIORITY}, {}, {}},
        {"F6 released", 1, 0, 0, KeyUp, VK_F6, 1, 0, 0, {}, {}, {}},
        {"automatic opens its dialog", 1, 0, 0, Command, ID_AUTOMATIC, 1, 0, 0, {}, {}, {DLG_AUTOMATIC}},
        {"automatic stops a sequence", 5, 0, 0, Command, ID_AUTOMATIC, 1, 0, 0, {}, {}, {}},
        {"automatic while a picture is due opens its dialog", 0, 0, 0, Command, ID_AUTOMATIC, 0, 0, 0, {}, {},
         {DLG_AUTOMATIC}},
        {"automatic switches timed pictures off", 0, 1, 30, Command, ID_AUTOMATIC, 1, 0, 0, {}, {}, {}},
        {"automatic with an interval while live", 1, 0, 30, Command, ID_AUTOMATIC, 1, 0, 0, {}, {}, {}},
        {"F7 during a sequence posts automatic", 5, 0, 0, KeyDown, VK_F7, 5, 0, 0, {},
         {{WM_COMMAND, ID_AUTOMATIC}}, {}},
        {"F1 posts snap", 1, 0, 0, KeyDown, VK_F1, 1, 0, 0, {}, {{WM_COMMAND, ID_SNAP}}, {}},
        {"F2 posts image settings", 1, 0, 0, KeyDown, VK_F2, 1, 0, 0, {}, {{WM_COMMAND, ID_IMAGE_SETTINGS}}, {}},
        {"F3 posts quit", 1, 0, 0, KeyDown, VK_F3, 1, 0, 0, {}, {{WM_QUIT, 0}}, {}},
        {"Exit posts quit", 1, 0, 0, Command, ID_EXIT, 1, 0, 0, {}, {{WM_QUIT, 0}}, {}},
        {"close posts quit", 1, 0, 0, Message, WM_CLOSE, 1, 0, 0, {}, {{WM_QUIT, 0}}, {}},
        {"F3 released", 1, 0, 0, KeyUp, VK_F3, 1, 0, 0, {}, {}, {}},
        {"image settings", 1, 0, 0, Command, ID_IMAGE_SETTINGS, 1, 0, 0, {}, {}, {DLG_IMAGE_SETTINGS}},
        {"About", 1, 0, 0, Command, ID_ABOUT, 1, 0, 0, {}, {}, {DLG_INFO}},
        {"F4 released", 1, 0, 0, KeyUp, VK_F4, 1, 0, 0, {}, {}, {}},
        {"a key without a function", 3, 0, 0, KeyDown, VK_F9, 3, 0, 0, {}, {}, {}},
        {"a letter", 3, 0, 0, KeyDown, VK_SPACE, 3, 0, 0, {}, {}, {}},
    };
    // One window serves all the cases, so whatever a case could leave behind is reset or taken
    // away within the loop.
    MainWindow window;
    for (const ProcCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The interval first, as the automatic dialog stores it.
        record_state = record_word{RECORD_LIVE, 0, 0};
        auto_minutes = c.minutes;
        auto_seconds = c.seconds;
        // Goes in by the same route as a user's request, on top of the word cleared above, so
        // nothing from the previous case is still waiting.
        request_record_state(c.state);
        os2_test::clear_priority_calls();
        opened.clear();

        // Starts at 1 so that the check for 0 below can only pass on a value returned by the
        // window procedure.
        MRESULT result = 1;
        switch (c.input) {
        case Input::Command: result = window.command(static_cast<USHORT>(c.value)); break;
        case Input::KeyDown: result = window.key(static_cast<USHORT>(c.value)); break;
        // KC_PREVDOWN says that the key was already down, which is how a held key's repeats differ
        // from its first press.
        case Input::KeyRepeat: result = window.key(static_cast<USHORT>(c.value), KC_PREVDOWN); break;
        case Input::KeyUp: result = window.key(static_cast<USHORT>(c.value), KC_KEYUP); break;
        case Input::Message: result = window.send(c.value); break;
        }

        EXPECT_EQ(result, 0u);
        EXPECT_EQ(core_test::record_state_now(), c.state_after);
        EXPECT_EQ(auto_minutes.load(), c.minutes_after);
        EXPECT_EQ(auto_seconds.load(), c.seconds_after);
        std::vector<Priority> priorities;
        for (const auto& call : os2_test::priority_calls()) {
            EXPECT_EQ(call.id, 0u);
            priorities.push_back({call.scope, call.priority_class, call.delta});
        }
        EXPECT_EQ(priorities, c.priorities);
        // Posted messages are collected here and not carried out. That is why F7 during a sequence
        // leaves state 5 as it was: only the command it posts would stop the sequence.
        EXPECT_EQ(window.take_posted(), c.posted);
        EXPECT_EQ(opened, c.dialogs);
        EXPECT_TRUE(os2_test::session_starts().empty());
    }
}

// F8 and the "Video" item start a video while none records and stop it
// otherwise; each is a request of its own. Pictures are not touched.
struct VideoCase {
    const char* what;
    std::int32_t before;
    Input input;
    ULONG value;
    std::int32_t after;
    std::uint32_t requests;  // stored by the input
};

TEST_F(MainWindowProcTest, F8AndTheVideoItemStartAndStopAVideo)
{
    using enum Input;
    const VideoCase cases[] = {
        {"F8 starts a video", VIDEO_OFF, KeyDown, VK_F8, VIDEO_ON, 1},
        {"F8 stops it", VIDEO_ON, KeyDown, VK_F8, VIDEO_OFF, 1},
        {"F8 held toggles at each repeat", VIDEO_ON, KeyRepeat, VK_F8, VIDEO_OFF, 1},
        {"F8 released", VIDEO_ON, KeyUp, VK_F8, VIDEO_ON, 0},
        {"Video starts a video", VIDEO_OFF, Command, ID_VIDEO, VIDEO_ON, 1},
        {"Video stops it", VIDEO_ON, Command, ID_VIDEO, VIDEO_OFF, 1},
    };
    MainWindow window;
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.what);
        request_video_state(c.before);
        request_record_state(RECORD_LIVE);
        // Read after the set-up, because request_video_state may count as a request too; only what
        // the input adds is compared.
        const std::uint32_t requests = video_state.load().requests;
        if (c.input == Command)
            window.command(static_cast<USHORT>(c.value));
        else
            window.key(static_cast<USHORT>(c.value), c.input == KeyRepeat ? KC_PREVDOWN : c.input == KeyUp ? KC_KEYUP : 0);
        EXPECT_EQ(video_state_now(), c.after);
        EXPECT_EQ(video_state.load().requests - requests, c.requests);
        EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE);
        // The video is switched within the input itself, unlike F7, which leaves its work to a
        // posted command.
        EXPECT_EQ(window.take_posted(), std::vector<Posted>{});
    }
}

TEST_F(MainWindowProcTest, WithoutTheDisplayRecordEverythingGoesToDefaultProcessing)
{
    // The argument false leaves the window without its display record. Each input below would
    // change the state, the priority or the opened dialogs in a complete window, so an input that
    // still got through would show.
    MainWindow window(false);
    request_record_state(RECORD_LIVE);
    window.command(ID_TAKE_PICTURE);
    window.command(ID_SEQUENCE);
    window.key(VK_F5);
    window.key(VK_F6);
    window.command(ID_ABOUT);
    EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE);
    EXPECT_TRUE(os2_test::priority_calls().empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(MainWindowProcTest, SnapSizesTheFrameForTheImageAndKeepsItsPlace)
{
    MainWindow window;
    // Gives the frame a size that does not fit the image and a place away from the origin, so that
    // both the resizing and the kept position can be seen.
    WinSetWindowPos(window.frame(), NULLHANDLE, 40, 30, 400, 350, SWP_SIZE | SWP_MOVE);
    window.command(ID_SNAP);
    SWP frame{};
    WinQueryWindowPos(window.frame(), &frame);
    // The snap size is that of the whole frame, borders and title included; the client area inside
    // it is what comes out as 160 x 120.
    EXPECT_EQ(frame.cx, window.viewer()->snap_width);
    EXPECT_EQ(frame.cy, window.viewer()->snap_height);
    EXPECT_EQ(frame.x, 40);
    EXPECT_EQ(frame.y, 30);
    const auto client = pm_test::client_size(window.frame());
    EXPECT_EQ(client.width, 160);
    EXPECT_EQ(client.height, 120);
}

TEST_F(MainWindowProcTest, TitleCommandSetsTheFrameTitle)
{
    MainWindow window;
    post_title(window.frame(), "QuickCam: 12.34 frames per second.");
    // post_title only queues the text with a command, so the title changes when that command is
    // dispatched.
    window.dispatch_posted();
    EXPECT_EQ(pm_test::window_text(window.frame()), "QuickCam: 12.34 frames per second.");
}

// News in the title holds it for three seconds of the millisecond count:
// frame-rate reports that come meanwhile are let go, later ones show again.
struct TitleStep {
    ULONG at;            // the millisecond count when the text arrives
    bool news;           // ID_SHOW_NEWS, else a frame-rate report
    const char* text;
    const char* title;   // the title afterwards
};

TEST_F(MainWindowProcTest, NewsHoldsTheTitleForThreeSecondsAndFrameRatesWait)
{
    const char* rate = "QuickCam: 12.34 frames per second.";
    const char* later_rate = "QuickCam:  9.87 frames per second.";
    const char* lost = "QuickCam: cannot write qcam.pbm: Permission denied";
    const char* other = "QuickCam: camera not answering";
    // The hold is counted from the arrival of the news: for news at 10000, a report at 12999 is
    // 2999 ms later and is dropped, and one at 13000 is exactly 3000 ms later and shows. The news
    // at 21000 starts a new hold, so the title stays until 24000 and not 23000.
    const TitleStep steps[] = {
        {1000, false, rate, rate},
        {10'000, true, lost, lost},
        {12'999, false, later_rate, lost},
        {13'000, false, rate, rate},
        {20'000, true, lost, lost},
        {21'000, true, other, other},  // news replaces news at once, and holds anew
        {23'999, false, rate, other},
        {24'000, false, later_rate, later_rate},
        // Across the wrap of the count at 2^32.
        {0xFFFFF000u, true, lost, lost},
        {0xFFFFF000u + 2999u, false, rate, lost},
        {0xFFFFF000u + 3000u, false, rate, rate},
    };
    MainWindow window;
    ULONG now = 0;
    // The clock reads now by reference, so setting now before each post decides the time at which
    // the text both arrives and is handled.
    os2_test::set_ms_count([&] { return now; });
    for (const TitleStep& step : steps) {
        SCOPED_TRACE(std::to_string(step.at) + " " + step.text);
        now = step.at;
        if (step.news)
            post_news(window.frame(), step.text);
        else
            post_title(window.frame(), step.text);
        window.dispatch_posted();
        EXPECT_EQ(pm_test::window_text(window.frame()), step.title);
    }
    // The hook refers to the local now, so it must not outlive this test.
    os2_test::set_ms_count({});
}

// An editor that cannot be started: standard error and the title name the
// program tried and why; a box says so and how to choose another, at once,
// and there is no restart notice (nothing was edited).
struct EditorFailureCase {
    // One setting that leads to no editor, with the program and reason as they appear in the
    // message.
    const char* what;
    const char* setting;  // MARVOLIN2_EDITOR, or none
    const char* program;  // what was tried
    const char* reason;
};

TEST_F(MainWindowProcTest, EditorThatCannotBeStartedIsToldWithWhatWasTried)
{
    const EditorFailureCase cases[] = {
        {"the setting names no file", "/nonexistent/editor --wait", "/nonexistent/editor", "file not found"},
        {"no setting and no xdg-open", nullptr, "xdg-open", "file not found"},
        {"the setting names a directory", "/", "/", "access denied"},
        {"the setting is no command line", "edit \"my file", "edit \"my file (a quote is not closed)",
         "not a command line"},
    };
    test_support::CurrentScratchDirectory empty_path;  // a PATH in which no program is found
    // Copied into a string, because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // After the environment changes, this pointer serves only to tell whether the variable was
    // set; its text is kept in saved_editor.
    const char* saved_setting = std::getenv("MARVOLIN2_EDITOR");
    const std::string saved_editor = saved_setting != nullptr ? saved_setting : "";
    setenv("PATH", empty_path.path().c_str(), 1);
    // The fixture had session starts recorded instead of carried out. Here they must really be
    // attempted, since the reasons tested come from the failure itself.
    os2_test::record_session_starts(false);
    MainWindow window;
    for (const EditorFailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setting != nullptr)
            setenv("MARVOLIN2_EDITOR", c.setting, 1);
        else
            unsetenv("MARVOLIN2_EDITOR");
        pm_test::clear_message_boxes();
        const std::uint64_t slept = os2_test::slept_ms();
        // The same sentence goes to two places with different prefixes: "marvolin2: " on standard
        // error and "QuickCam: " in the title.
        const std::string told = std::string("cannot start the editor ") + c.program + ": " + c.reason;

        testing::internal::CaptureStderr();
        window.key(VK_F4);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "marvolin2: " + told + "\n");
        EXPECT_EQ(pm_test::window_text(window.frame()), "QuickCam: " + told);
        EXPECT_EQ(os2_test::slept_ms() - slept, 0u) << "no editor to wait for";
        const auto boxes = pm_test::message_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::string("No editor could be started for marvolin2.conf.\nTried: ") + c.program +
                                     " (" + c.reason +
                                     ")\n\nTo use another editor, start marvolin2 with MARVOLIN2_EDITOR set to its "
                                     "command, for example MARVOLIN2_EDITOR=\"mousepad\" or "
                                     "MARVOLIN2_EDITOR=\"gedit --wait\".");
        EXPECT_EQ(boxes[0].caption, "Editor");
        EXPECT_EQ(boxes[0].style, static_cast<ULONG>(MB_OK | MB_ERROR | MB_MOVEABLE));
    }
    // The environment belongs to the whole process, so later tests would inherit the empty PATH.
    // An editor variable that was absent is removed again, since absent is not the same as empty.
    setenv("PATH", saved_path.c_str(), 1);
    if (saved_setting != nullptr)
        setenv("MARVOLIN2_EDITOR", saved_editor.c_str(), 1);
    else
        unsetenv("MARVOLIN2_EDITOR");
}

// Directories below the scratch one that a path built by hand gets wrong.
const std::string LONG_DIRECTORY = std::string(250, 'a') + "/" + std::string(250, 'b') + "/" +
                                   std::string(250, 'c') + "/" + std::string(250, 'd') + "/" + std::string(250, 'e');

// Where the editor is started from and how: root moves to "/", by_key chooses F4 over the menu
// command, and a non-empty below names a directory to go into first.
struct EditorCase {
    const char* what;
    bool root;
    bool by_key;
    std::string below = "";  // a directory made below the scratch one and entered
};

// The editor gets the file in the current directory, whatever its names hold
// and however long it is.
TEST_F(MainWindowProcTest, EditorStartsOnTheConfigurationFileAndTellsToRestart)
{
    const EditorCase cases[] = {
        {"command in a directory", false, false},
        {"F4 in a directory", false, true},
        {"command at the root", true, false},
        {"a backslash in a name", false, true, "x\\y"},
        {"a directory longer than 1024 bytes", false, true, LONG_DIRECTORY},
    };
    MainWindow window;
    for (const EditorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case. When it goes, the earlier current directory comes back, even
        // though the case has moved on to \"/\" or further down.
        test_support::CurrentScratchDirectory dir;
        if (!c.below.empty()) {
            // The path is relative and so lands in the scratch directory just made current. The
            // long one has 5 * 250 + 4 = 1254 bytes, while each of its names stays under the 255
            // bytes that Linux file systems usually allow.
            std::filesystem::create_directories(c.below);
            std::filesystem::current_path(c.below);
        }
        // At the root the directory part is empty, so the separators before and after it meet: the
        // path holds two backslashes in a row after the drive.
        std::string expected = "C:\\\\marvolin2.conf";
        std::string host_file = "/marvolin2.conf";
        if (c.root) {
            ASSERT_EQ(chdir("/"), 0);
        } else {
            host_file = std::filesystem::current_path().string() + "/marvolin2.conf";
            // The leading slash is dropped because "C:\\" takes its place.
            std::string directory = std::filesystem::current_path().string().substr(1);
            // Swaps the two separators instead of just replacing one, so a host directory /tmp/x\y
            // becomes tmp\x/y. A slash cannot occur in a host name, so the original name can still
            // be recovered.
            for (char& ch : directory)
                ch = ch == '/' ? '\\' : ch == '\\' ? '/' : ch;
            expected = "C:\\" + directory + "\\marvolin2.conf";
        }
        os2_test::clear_session_starts();
        pm_test::clear_message_boxes();
        const std::uint64_t slept = os2_test::slept_ms();

        if (c.by_key)
            window.key(VK_F4);
        else
            window.command(ID_EDIT_CONFIG);

        const auto starts = os2_test::session_starts();
        ASSERT_EQ(starts.size(), 1u);
        // The session is given the path in its drive-letter form, while the host program below
        // must receive the same file under its host path.
        EXPECT_EQ(starts[0].inputs, expected);
        ASSERT_FALSE(starts[0].argv.empty());
        EXPECT_EQ(starts[0].argv.back(), host_file) << "the editor gets another file";
        EXPECT_EQ(starts[0].program, "e.exe");
        EXPECT_EQ(starts[0].title, "q-editor");
        // The pause after starting the editor is counted in full, although the fixture keeps it
        // from really being slept.
        EXPECT_EQ(os2_test::slept_ms() - slept, 1000u);
        const auto boxes = pm_test::message_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "You have to restart the program, if you make any changes.");
        EXPECT_EQ(boxes[0].caption, "Info");
        EXPECT_EQ(boxes[0].style, 0x5000u);
    }
}

// A current directory that has gone: no path would name the right file, so
// no editor is started, and that is told.
TEST_F(MainWindowProcTest, EditorWithoutACurrentDirectoryStartsNothingAndSaysSo)
{
    MainWindow window;
    test_support::CurrentScratchDirectory dir;
    std::filesystem::create_directory("gone");
    std::filesystem::current_path("gone");
    // Removed by its absolute path while it is still the current directory, which Linux permits.
    // The process is then left in a directory that has no path any more.
    std::filesystem::remove(std::filesystem::path(dir.path()) / "gone");
    os2_test::clear_session_starts();
    pm_test::clear_message_boxes();
    const std::string told = "cannot find the current directory for marvolin2.conf: path not found";

    testing::internal::CaptureStderr();
    window.key(VK_F4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "marvolin2: " + told + "\n");
    EXPECT_EQ(pm_test::window_text(window.frame()), "QuickCam: " + told);
    // Nothing may be started here, as a path made up without the directory could name a different
    // file.
    EXPECT_TRUE(os2_test::session_starts().empty()) << "an editor was started on another file";
    const auto boxes = pm_test::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, told);
    EXPECT_EQ(boxes[0].caption, "Editor");
}

// Follows one window through the blitter's life: no picture before the visible region is known,
// pictures after WM_VRNENABLED, and none again after WM_VRNDISABLED.
TEST_F(MainWindowProcTest, VisibleRegionSetsUpTheBlitterAndRestartsTheMeasurement)
{
    MainWindow window;
    dive_test::clear_presented();
    DiveBlitImage(window.viewer()->dive_instance, image_buffer_number, DIVE_BUFFER_SCREEN);
    EXPECT_EQ(dive_test::blits_presented(), 0u) << "no blitter yet";

    // Values a measurement under way could have, so that the restart to a window of 4 frames and a
    // count of 0 is visible.
    fps_window = 32;
    fps_count = 5;
    EXPECT_EQ(window.send(WM_VRNENABLED), 0u);
    EXPECT_EQ(fps_window.load(), 4u);
    EXPECT_EQ(fps_count.load(), 0u);
    DiveBlitImage(window.viewer()->dive_instance, image_buffer_number, DIVE_BUFFER_SCREEN);
    EXPECT_EQ(dive_test::blits_presented(), 1u);
    const auto picture = dive_test::last_presented();
    EXPECT_EQ(picture.width, 160);
    EXPECT_EQ(picture.height, 120);

    EXPECT_EQ(window.send(WM_VRNDISABLED), 0u);
    DiveBlitImage(window.viewer()->dive_instance, image_buffer_number, DIVE_BUFFER_SCREEN);
    // The count stays at 1, so the blit just requested was not presented.
    EXPECT_EQ(dive_test::blits_presented(), 1u) << "blitting stopped";

    EXPECT_EQ(window.send(WM_REALIZEPALETTE), 0u);
}

// Keys pressed within a frame or while a picture is being written, on the
// real window procedure: each is carried out, in order, as if it came after
// the one before was done, even one that stores the value already there.
// The keys before go in first; those during, at the first picture's beep,
// while its file is still to be written.
struct KeysDuringAPicture {
    // The keys, split by when they are pressed, with the files and the final state they must lead
    // to.
    const char* what;
    std::vector<USHORT> before, during;
    std::vector<std::string> pictures;  // in the order written
    std::int32_t state_after;
};

TEST_F(MainWindowProcTest, KeysPressedWhileAPictureIsWrittenAreAllCarriedOut)
{
    // In the case of F6 twice during a sequence, the first pass writes qcam.0.pbm while the keys
    // stop the sequence and start it over. The second pass therefore writes qcam.0.pbm again, the
    // third qcam.1.pbm, and the state ends at 4, with picture number 2 next. F6 then F5 within a
    // frame writes no sequence picture, because F5 ends the sequence before its first pass.
    const KeysDuringAPicture cases[] = {
        {"F5 again", {VK_F5}, {VK_F5}, {"qcam.pbm", "qcam.pbm"}, RECORD_LIVE},
        {"F6 twice during a sequence's first picture", {VK_F6}, {VK_F6, VK_F6},
         {"qcam.0.pbm", "qcam.0.pbm", "qcam.1.pbm"}, 4},
        {"F6 during a sequence", {VK_F6}, {VK_F6}, {"qcam.0.pbm"}, RECORD_LIVE},
        {"F5 during a sequence", {VK_F6}, {VK_F5}, {"qcam.0.pbm", "qcam.pbm"}, RECORD_LIVE},
        // Each key as if it came after the one before was done.
        {"F6 twice during a single picture", {VK_F5}, {VK_F6, VK_F6}, {"qcam.pbm"}, RECORD_LIVE},
        {"F6 during a single picture", {VK_F5}, {VK_F6}, {"qcam.pbm", "qcam.0.pbm", "qcam.1.pbm"}, 4},
        {"F5 then F6 within a frame", {VK_F5, VK_F6}, {}, {"qcam.pbm", "qcam.0.pbm", "qcam.1.pbm"}, 4},
        {"F5 twice within a frame", {VK_F5, VK_F5}, {}, {"qcam.pbm", "qcam.pbm"}, RECORD_LIVE},
        {"F6 then F5 within a frame", {VK_F6, VK_F5}, {}, {"qcam.pbm"}, RECORD_LIVE},
        {"F5, F6 and F5 within a frame", {VK_F5, VK_F6, VK_F5}, {}, {"qcam.pbm", "qcam.pbm"}, RECORD_LIVE},
    };
    // Enough for the longest list of three pictures. Where fewer are expected, the remaining
    // passes show that nothing more is written.
    constexpr int PASSES = 3;
    MainWindow window;
    test_support::CurrentScratchDirectory dir;
    os2_test::record_beeps(true);
    for (const KeysDuringAPicture& c : cases) {
        SCOPED_TRACE(c.what);
        record_state = record_word{RECORD_LIVE, 0, 0};
        std::vector<std::string> written;
        // The beep sounds before the file is written and before the state moves on, so the state
        // still names the picture in hand: state 2 gives qcam.0.pbm.
        os2_test::on_beep([&] {
            written.push_back(picture_file_name(core_test::record_state_now()).text);
            // Only the first beep presses the keys; doing it at each one would keep adding
            // requests. The keys reach the window procedure from within record_pictures, in the
            // middle of a picture.
            if (written.size() == 1)
                for (USHORT key : c.during)
                    window.key(key);
        });
        for (USHORT key : c.before)
            window.key(key);
        for (int i = 0; i < PASSES; ++i)
            record_pictures();
        // The callback refers to written, which ends with this round of the loop.
        os2_test::on_beep({});
        EXPECT_EQ(written, c.pictures);
        EXPECT_EQ(core_test::record_state_now(), c.state_after);
    }
    os2_test::record_beeps(false);
    // The recording state is global, so it is put back to live for the tests that follow.
    record_state = record_word{RECORD_LIVE, 0, 0};
}

// The Options items of the recordings carry a check mark while theirs runs,
// as the menu's item attributes tell it, and lose it however the recording
// ends. Each step is a user's action on the main window; the dialogs it
// opens are filled in as the step says.
enum class Dialog { none, automatic_30s_overwrite, automatic_5s_numbered, automatic_0, take_a_pic };

// One key press, the way its dialog is filled in if it opens one, and the two check marks expected
// afterwards.
struct MarkStep {
    USHORT key;     // the virtual key pressed (F7 and F2 post their command)
    Dialog dialog;  // what is done in the dialog the key opens
    bool sequence_mark, automatic_mark;
};

struct MarkCase {
    const char* what;
    std::vector<MarkStep> steps;
};

TEST_F(MainWindowProcTest, RecordingItemsAreCheckedWhileTheirRecordingRuns)
{
    using enum Dialog;
    // No capture pass runs between the steps. After F5 then F6 the picture is thus still due, yet
    // the sequence waiting behind it is already marked. Timed pictures with numbered files mark
    // the automatic item and not the sequence item, although both kinds number their files.
    const MarkCase cases[] = {
        {"F6 starts and stops a sequence", {{VK_F6, none, true, false}, {VK_F6, none, false, false}}},
        {"F5 ends a sequence", {{VK_F6, none, true, false}, {VK_F5, none, false, false}}},
        {"F7 ends a sequence", {{VK_F6, none, true, false}, {VK_F7, none, false, false}}},
        {"TakeAPic in the image settings ends a sequence", {{VK_F6, none, true, false}, {VK_F2, take_a_pic, false, false}}},
        {"F5 then F6: the sequence comes after the picture", {{VK_F5, none, false, false}, {VK_F6, none, true, false}}},
        {"timed pictures go on through F5 and end with F7",
         {{VK_F7, automatic_30s_overwrite, false, true}, {VK_F5, none, false, true}, {VK_F7, none, false, false}}},
        {"numbered timed pictures end with F6", {{VK_F7, automatic_5s_numbered, false, true}, {VK_F6, none, false, false}}},
        {"0:00 and ok start nothing", {{VK_F7, automatic_0, false, false}}},
    };
    MainWindow window;
    const HWND menu = WinWindowFromID(window.frame(), FID_MENU);
    ASSERT_NE(menu, NULLHANDLE);
    // TRUE in the second half makes the menu search its submenus too, where the items are. The
    // answer holds only the attributes asked for, so it equals MIA_CHECKED when the mark is set
    // and 0 otherwise.
    const auto checked = [menu](USHORT item) {
        return WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(item, TRUE), MIA_CHECKED) == MIA_CHECKED;
    };
    // Shared with the callback below by reference: each step sets it before pressing its key, and
    // the callback acts on it when a dialog opens.
    Dialog dialog = none;
    pm_test::on_dialog_open([&](HWND box, ULONG) {
        switch (dialog) {
        case automatic_30s_overwrite:
            // The minutes can stay untouched, as the dialog opens at 0:00 with overwrite selected;
            // this makes it 0:30.
            pm_test::set_spin_text(box, CTL_SECONDS, "30");
            pm_test::click_button(box, CTL_AUTO_OK);
            break;
        case automatic_5s_numbered:
            pm_test::set_spin_text(box, CTL_SECONDS, "5");
            pm_test::click_button(box, CTL_RECORD_SEQUENCE);
            pm_test::click_button(box, CTL_AUTO_OK);
            break;
        case automatic_0:
            pm_test::click_button(box, CTL_AUTO_OK);
            break;
        case take_a_pic:
            pm_test::click_button(box, CTL_TAKE_A_PIC);
            break;
        case none:
            pm_test::close_dialog(box);
            break;
        }
    });
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        record_state = record_word{RECORD_LIVE, 0, 0};
        auto_minutes = 0;
        auto_seconds = 0;
        window.command(ID_OPTIONS);  // any command sets the marks
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            const MarkStep& step = c.steps[i];
            dialog = step.dialog;
            window.key(step.key);
            // F7 and F2 only post their command, so the dialog opens, and the marks change, during
            // this dispatch.
            window.dispatch_posted();
            EXPECT_EQ(checked(ID_SEQUENCE), step.sequence_mark);
            EXPECT_EQ(checked(ID_AUTOMATIC), step.automatic_mark);
            // A single picture gets no mark, even in the steps where F5 has just made one due.
            EXPECT_FALSE(checked(ID_TAKE_PICTURE));
        }
    }
    // The capture thread's advance through the sequence keeps the mark.
    window.key(VK_F6);
    // Moves the state on while keeping the request count, as the capture side does when it
    // advances, so that it does not look like a new request from the user. State 9 is picture
    // number 7 of the sequence.
    record_state = record_word{9, record_state.load().requests, 0};
    window.command(ID_OPTIONS);
    EXPECT_TRUE(checked(ID_SEQUENCE));
    record_state = record_word{RECORD_LIVE, 0, 0};
}

}  // namespace
}  // namespace ui_test
