// Picture recording: which file each state and interval writes, the state
// after it, timed pictures on a fake wall clock, the PGM bytes, and what a
// picture that cannot be written leaves behind.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "capture/picture_recording.h"
#include "capture/recording_report.h"
#include "core/camera_record.h"
#include "core/control_state.h"
#include "core/frame_buffer.h"
#include "core/recording_settings.h"
#include "tests/capture/support/sim_camera.h"
#include "tests/e2e/wait_until.h"
#include "tests/hooks/core_test_hooks.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/support/scratch_directory.h"

namespace capture_test {
namespace {

using Files = std::set<std::string>;

class PictureRecordingTest : public ::testing::Test {
protected:
    void SetUp() override { use_format(160, 120, 4); }

    void use_format(int width, int height, int bpp)
    {
        make_camera_record({width, height, bpp});
        frame.assign(static_cast<std::size_t>(width) * height, 0);
        // Every pixel differs from its neighbours, within the depth's range.
        const int levels = bpp == 4 ? 16 : 64;
        for (std::size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<unsigned char>((i * 7 + i / width) % levels);
        frame_buffer = frame.data();
        reset_control_state();
        os2_test::record_beeps(true);
        os2_test::clear_beeps();
        os2_test::set_wall_clock([this] { return wall_clock; });
    }

    void TearDown() override
    {
        os2_test::set_wall_clock({});
        os2_test::on_beep({});
        os2_test::record_beeps(false);
        frame_buffer = nullptr;
        delete camera;
        camera = nullptr;
    }

    // The picture file as write_picture must produce it from `frame`.
    std::string expected_picture() const
    {
        std::string bytes = "P5\n" + std::to_string(camera->width) + " " + std::to_string(camera->height) +
                            "\n" + (camera->bpp == 4 ? "15" : "63") + "\n";
        bytes.append(frame.rbegin(), frame.rend());
        return bytes;
    }

    test_support::CurrentScratchDirectory dir;
    std::vector<unsigned char> frame;
    std::int64_t wall_clock = 1'000'000;
};

struct StateCase {
    const char* what;
    std::int32_t state;
    std::int32_t minutes, seconds;
    Files written;
    std::int32_t state_after;
};

TEST_F(PictureRecordingTest, EachStateAndIntervalWritesItsFileAndAdvances)
{
    const StateCase cases[] = {
        {"live, no interval", 1, 0, 0, {}, 1},
        {"live, interval set", 1, 0, 30, {}, 1},
        {"single picture", 0, 0, 0, {"qcam.pbm"}, 1},
        {"first sequence picture", 2, 0, 0, {"qcam.0.pbm"}, 3},
        {"eleventh sequence picture", 12, 0, 0, {"qcam.10.pbm"}, 13},
        {"timed overwrite", 0, 0, 30, {"qcam.pbm"}, 0},
        {"timed numbered", 5, 1, 0, {"qcam.3.pbm"}, 6},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.what);
        dir.clear();
        os2_test::clear_beeps();
        last_auto_time = 0;
        // As the automatic dialog stores them: the interval, then the state.
        record_state = record_word{RECORD_LIVE, 0, 0};
        auto_minutes = c.minutes;
        auto_seconds = c.seconds;
        request_record_state(c.state);

        record_pictures();

        EXPECT_EQ(dir.entries(), c.written);
        EXPECT_EQ(core_test::record_state_now(), c.state_after);
        const auto beeps = os2_test::beeps();
        ASSERT_EQ(beeps.size(), c.written.size());
        for (const auto& beep : beeps) {
            EXPECT_EQ(beep.frequency, 100u);
            EXPECT_EQ(beep.duration, 10u);
        }
    }
}

// "beep 0" in the configuration: pictures without the bell.
TEST_F(PictureRecordingTest, BeepZeroWritesPicturesWithoutTheBell)
{
    recording.beep = false;
    request_picture();
    record_pictures();
    recording.beep = true;
    EXPECT_EQ(dir.entries(), (Files{"qcam.pbm"}));
    EXPECT_TRUE(os2_test::beeps().empty());
}

TEST_F(PictureRecordingTest, FileNamesCarryTheSequenceNumber)
{
    const struct { std::int32_t state; const char* name; } cases[] = {
        {0, "qcam.pbm"}, {2, "qcam.0.pbm"}, {3, "qcam.1.pbm"}, {12, "qcam.10.pbm"}, {1002, "qcam.1000.pbm"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(picture_file_name(c.state).text, c.name) << "state " << c.state;
}

// Timed pictures: the times at which record_pictures runs, and whether each
// run takes a picture.
struct Tick { std::int64_t second; bool picture; };

void expect_timed_pictures(std::int64_t* clock, const test_support::ScratchDirectory& dir,
                           std::initializer_list<Tick> ticks)
{
    for (const Tick& tick : ticks) {
        SCOPED_TRACE("second " + std::to_string(tick.second));
        dir.clear();
        *clock = tick.second;
        record_pictures();
        EXPECT_EQ(dir.entries().count("qcam.pbm"), tick.picture ? 1u : 0u);
    }
}

TEST_F(PictureRecordingTest, FirstTimedPictureComesAtOnceThenEveryInterval)
{
    auto_seconds = 30;
    request_record_state(RECORD_SINGLE);
    expect_timed_pictures(&wall_clock, dir,
                          {{5000, true}, {5001, false}, {5029, false}, {5030, true}, {5059, false}, {5061, true}});
    EXPECT_EQ(core_test::record_state_now(), RECORD_SINGLE);
}

TEST_F(PictureRecordingTest, OneMinuteThirtyIsNinetySeconds)
{
    auto_minutes = 1;
    auto_seconds = 30;
    request_record_state(RECORD_SINGLE);
    expect_timed_pictures(&wall_clock, dir, {{5000, true}, {5089, false}, {5090, true}});
}

TEST_F(PictureRecordingTest, ClockSetBackWaitsUntilLastPictureAndInterval)
{
    auto_seconds = 30;
    request_record_state(RECORD_SINGLE);
    expect_timed_pictures(&wall_clock, dir,
                          {{5000, true}, {4000, false}, {4990, false}, {5029, false}, {5030, true}});
}

// "TakeAPic" during timed pictures takes its picture at the next frame, and
// the run goes on; a numbered run goes on in overwrite mode.
TEST_F(PictureRecordingTest, TakeAPicDuringTimedPicturesTakesItsPictureAndTheRunGoesOn)
{
    const struct { const char* what; std::int32_t mode; Files first; } runs[] = {
        {"numbered", RECORD_SEQUENCE, {"qcam.0.pbm"}},
        {"overwrite picture", RECORD_SINGLE, {"qcam.pbm"}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        dir.clear();
        last_auto_time = 0;
        auto_seconds = 30;
        request_record_state(run.mode);
        wall_clock = 5000;
        record_pictures();
        EXPECT_EQ(dir.entries(), run.first);

        dir.clear();
        wall_clock = 5010;
        request_picture();  // "TakeAPic"
        EXPECT_EQ(core_test::record_state_now(), RECORD_SINGLE);
        record_pictures();
        EXPECT_EQ(dir.entries(), (Files{"qcam.pbm"})) << "the picture asked for";
        EXPECT_TRUE(timed_pictures_recording());
        for (const std::int64_t second : {5030, 5060}) {
            dir.clear();
            wall_clock = second;
            record_pictures();
            EXPECT_EQ(dir.entries(), (Files{"qcam.pbm"})) << "the timed picture of second " << second;
            EXPECT_EQ(core_test::record_state_now(), RECORD_SINGLE);
        }
        auto_seconds = 0;
        request_record_state(RECORD_LIVE);
        record_pictures();
    }
}

TEST_F(PictureRecordingTest, PictureIsTheFrameAsBinaryPgmTopRowFirstEachRowMirrored)
{
    const struct { int width, height, bpp; const char* header; } formats[] = {
        {160, 120, 4, "P5\n160 120\n15\n"},
        {320, 240, 6, "P5\n320 240\n63\n"},
        {80, 60, 4, "P5\n80 60\n15\n"},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.header);
        use_format(f.width, f.height, f.bpp);
        write_picture(RECORD_SINGLE);

        const std::string bytes = dir.read("qcam.pbm");
        const std::size_t header_size = std::strlen(f.header);
        ASSERT_EQ(bytes.size(), header_size + static_cast<std::size_t>(f.width) * f.height);
        EXPECT_EQ(bytes.substr(0, header_size), f.header);
        EXPECT_EQ(bytes, expected_picture());
    }
}

TEST_F(PictureRecordingTest, AnyPgmReaderReadsThePicture)
{
    write_picture(RECORD_SINGLE);
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString((dir / "qcam.pbm").string()), "PGM"));
    ASSERT_EQ(image.width(), 160);
    ASSERT_EQ(image.height(), 120);
    // Frame row 0 is the bottom row; each row comes out from its last pixel.
    for (int i = 0; i < 120; ++i)
        for (int j = 0; j < 160; ++j) {
            const int value = frame[static_cast<std::size_t>(119 - i) * 160 + (159 - j)];
            ASSERT_EQ(qGray(image.pixel(j, i)), value * 17) << "row " << i << " column " << j;
        }
}

// The news that recording has for the title, oldest first.
std::vector<std::string> take_news()
{
    std::vector<std::string> texts;
    char text[RECORDING_NEWS_SIZE];
    while (take_recording_news(text))
        texts.emplace_back(text);
    return texts;
}

// Every single picture that fails is told, in the title and on standard
// error, however often it fails for the same reason.
TEST_F(PictureRecordingTest, UnwritableDirectoryIsToldForEveryPictureAndPicturesResumeLater)
{
    // A removed directory cannot take new files, whoever runs the test.
    ASSERT_EQ(rmdir(dir.path().c_str()), 0);
    take_news();

    const std::string told = std::string("cannot write qcam.pbm: ") + std::strerror(ENOENT);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        request_picture();
        record_pictures();
        EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE);
        EXPECT_EQ(take_news(), std::vector<std::string>{"QuickCam: " + told}) << "press " << i;
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "marvolin2: " + told + "\nmarvolin2: " + told + "\nmarvolin2: " + told + "\n");

    // Writable again: a directory that takes files.
    ASSERT_EQ(chdir(std::filesystem::temp_directory_path().c_str()), 0);
    test_support::CurrentScratchDirectory writable;
    request_record_state(RECORD_SINGLE);
    record_pictures();
    EXPECT_EQ(writable.entries(), (Files{"qcam.pbm"}));
    EXPECT_EQ(writable.read("qcam.pbm"), expected_picture());
}

// A run that ends is summed up: how many pictures, which files, and how
// many were lost and why. A picture of the run that fails is told at once,
// once for each reason in the run. The same lines go to standard error
// ("marvolin2: ...") and to the title ("QuickCam: ...").
struct RunCase {
    const char* what;
    int minutes, seconds;  // the interval: timed pictures
    std::int32_t mode;     // the state that starts the run
    int written;           // pictures written before the directory goes
    int lost;              // pictures tried after that
    std::vector<std::int32_t> ending;  // the requests that end the run
    std::vector<std::string> told;
};

TEST_F(PictureRecordingTest, ARunIsSummedUpWhenItEndsWithThePicturesThatWereLost)
{
    const std::string gone = std::strerror(ENOENT);
    const RunCase cases[] = {
        {"a sequence, stopped", 0, 0, RECORD_SEQUENCE, 3, 0, {RECORD_LIVE},
         {"sequence ended: 3 pictures, qcam.0.pbm to qcam.2.pbm"}},
        {"a sequence of one picture", 0, 0, RECORD_SEQUENCE, 1, 0, {RECORD_LIVE},
         {"sequence ended: 1 picture, qcam.0.pbm"}},
        {"nothing written, then stopped", 0, 0, RECORD_SEQUENCE, 0, 4, {RECORD_LIVE},
         {"cannot write qcam.0.pbm: " + gone, "sequence ended: 4 pictures, qcam.0.pbm to qcam.3.pbm, 4 not written: " + gone}},
        {"two written, then stopped", 0, 0, RECORD_SEQUENCE, 2, 3, {RECORD_LIVE},
         {"cannot write qcam.2.pbm: " + gone, "sequence ended: 5 pictures, qcam.0.pbm to qcam.4.pbm, 3 not written: " + gone}},
        {"a single picture asked for", 0, 0, RECORD_SEQUENCE, 0, 2, {RECORD_SINGLE},
         {"cannot write qcam.0.pbm: " + gone, "sequence ended: 2 pictures, qcam.0.pbm to qcam.1.pbm, 2 not written: " + gone,
          "cannot write qcam.pbm: " + gone}},
        // A new run tells its first failure again.
        {"stopped and started again", 0, 0, RECORD_SEQUENCE, 0, 3, {RECORD_LIVE, RECORD_SEQUENCE},
         {"cannot write qcam.0.pbm: " + gone, "sequence ended: 3 pictures, qcam.0.pbm to qcam.2.pbm, 3 not written: " + gone,
          "cannot write qcam.0.pbm: " + gone}},
        {"timed pictures, numbered", 0, 1, RECORD_SEQUENCE, 2, 0, {RECORD_LIVE},
         {"timed pictures ended: 2 pictures, qcam.0.pbm to qcam.1.pbm"}},
        {"timed pictures overwriting", 0, 1, RECORD_SINGLE, 2, 1, {RECORD_LIVE},
         {"cannot write qcam.pbm: " + gone, "timed pictures ended: 3 pictures, qcam.pbm, 1 not written: " + gone}},
        {"timed pictures, numbered, then overwriting", 0, 1, RECORD_SEQUENCE, 2, 0, {RECORD_SINGLE, RECORD_LIVE},
         {"timed pictures ended: 3 pictures, qcam.0.pbm to qcam.1.pbm and qcam.pbm"}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::CurrentScratchDirectory vanishing;
        take_news();
        last_auto_time = 0;
        auto_minutes = c.minutes;
        auto_seconds = c.seconds;
        request_record_state(c.mode);
        testing::internal::CaptureStderr();
        // A timed picture every pass: the clock moves on by the interval.
        const auto pass = [&] {
            wall_clock += c.seconds;
            record_pictures();
        };
        for (int i = 0; i < c.written; ++i)
            pass();
        vanishing.clear();
        if (c.lost > 0) {
            ASSERT_EQ(rmdir(vanishing.path().c_str()), 0);
        }
        for (int i = 0; i < c.lost; ++i)
            pass();
        for (std::int32_t request : c.ending) {
            request_record_state(request);
            pass();
        }
        auto_minutes = 0;
        auto_seconds = 0;
        const std::string errors = testing::internal::GetCapturedStderr();

        std::string expected_errors;
        std::vector<std::string> expected_news;
        for (const std::string& line : c.told) {
            expected_errors += "marvolin2: " + line + "\n";
            expected_news.push_back("QuickCam: " + line);
        }
        EXPECT_EQ(errors, expected_errors);
        EXPECT_EQ(take_news(), expected_news);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        request_record_state(RECORD_LIVE);
        testing::internal::CaptureStderr();
        record_pictures();
        testing::internal::GetCapturedStderr();
        take_news();
    }
}

TEST_F(PictureRecordingTest, FailedWriteKeepsThePreviousPictureAndLeavesNoStrayFile)
{
    write_picture(RECORD_SINGLE);
    const std::string previous = dir.read("qcam.pbm");

    // Files may not grow beyond 100 bytes: the next picture's write fails.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::fill(frame.begin(), frame.end(), 9);
    testing::internal::CaptureStderr();
    request_record_state(RECORD_SINGLE);
    record_pictures();
    request_record_state(RECORD_SINGLE);
    record_pictures();
    const std::string errors = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE);
    const std::string line = std::string("marvolin2: cannot write qcam.pbm: ") + std::strerror(EFBIG) + "\n";
    EXPECT_EQ(errors, line + line);
    EXPECT_EQ(dir.entries(), (Files{"qcam.pbm"}));
    EXPECT_EQ(dir.read("qcam.pbm"), previous);

    // Writable again: the new picture replaces the old one.
    request_record_state(RECORD_SINGLE);
    record_pictures();
    EXPECT_EQ(dir.read("qcam.pbm"), expected_picture());
}

TEST_F(PictureRecordingTest, NewPictureFileHasTheDefaultPermissions)
{
    const mode_t mask = umask(022);
    write_picture(RECORD_SINGLE);
    umask(mask);
    const auto perms = std::filesystem::status(dir / "qcam.pbm").permissions();
    EXPECT_EQ(perms, std::filesystem::perms(0644));
}

constexpr std::chrono::seconds STORM_DEADLINE{10};

template <class Condition>
bool spin_until(Condition condition)
{
    return e2e::spin_until(condition, STORM_DEADLINE);
}

// F6 as the main window does it: it starts a sequence when the requests so
// far lead to live view, and stops what they lead to otherwise.
void sequence_toggle()
{
    request_record_state(record_state_to_come() == RECORD_LIVE ? RECORD_SEQUENCE : RECORD_LIVE);
}

// A storm of keys (F5 and F6), one or two at a time, each pressed on this
// thread while the capture thread is in the middle of writing a picture.
// Every key counts, in order, as if it came after the one before was done:
// the pictures the F5s asked for are the very next ones written, then the
// sequence that the last F6 left running starts at qcam.0.pbm, or nothing
// more is written.
TEST_F(PictureRecordingTest, KeysPressedWhileAPictureIsWrittenAllCountInOrder)
{
    constexpr int ROUNDS = 300;
    use_format(80, 60, 4);
    std::atomic<std::uint32_t> writes_begun{0};
    std::atomic<std::uint32_t> writes_released{0};
    std::atomic<std::int32_t> state_at_write{RECORD_LIVE};
    std::atomic<std::uint32_t> passes{0};
    std::atomic<bool> stop{false};
    // Each write holds at its beep until this thread has pressed its keys.
    os2_test::on_beep([&] {
        state_at_write = core_test::record_state_now();
        const std::uint32_t n = ++writes_begun;
        spin_until([&] { return writes_released.load() >= n || stop.load(); });
    });
    std::thread capture([&] {
        while (!stop.load()) {
            record_pictures();
            ++passes;
        }
    });
    // The next write, let go at once: what it was written for.
    const auto next_write = [&](std::uint32_t after) {
        EXPECT_TRUE(spin_until([&] { return writes_begun.load() > after; })) << "a picture asked for was lost";
        const std::uint32_t n = writes_begun.load();
        const std::int32_t state = state_at_write.load();
        writes_released = n;
        return std::pair{n, state};
    };

    std::mt19937 random(1996);
    int pictures = 0, sequences = 0, stops = 0;
    for (int round = 0; round < ROUNDS && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (writes_begun.load() == writes_released.load() && record_state_to_come() == RECORD_LIVE)
            random() % 2 ? request_picture() : request_record_state(RECORD_SEQUENCE);
        ASSERT_TRUE(spin_until([&] { return writes_begun.load() > writes_released.load(); }))
            << "no picture was written for the request";
        std::uint32_t write = writes_begun.load();

        // Pictures still due before the keys: the one being written is one of them.
        int due = record_state.load().pictures;
        if (state_at_write.load() == RECORD_SINGLE)
            --due;
        const int keys = 1 + static_cast<int>(random() % 2);
        for (int key = 0; key < keys; ++key) {
            if (random() % 3 == 0) {
                request_picture();
                ++due;
            } else {
                sequence_toggle();
            }
        }
        const std::int32_t to_come = record_state_to_come();
        writes_released = write;

        pictures += due;
        for (int i = 0; i < due; ++i) {
            const auto [n, state] = next_write(write);
            write = n;
            ASSERT_EQ(state, RECORD_SINGLE) << "picture " << i << " of " << due << " asked for came late";
        }
        if (to_come >= RECORD_SEQUENCE) {
            ++sequences;
            const auto [n, state] = next_write(write);
            EXPECT_EQ(state, RECORD_SEQUENCE) << "the sequence did not start at qcam.0.pbm next";
            write = n;
            ASSERT_TRUE(spin_until([&] { return writes_begun.load() > write; }));
        } else {
            ++stops;
            const std::uint32_t from = passes.load();
            ASSERT_TRUE(spin_until([&] { return passes.load() >= from + 2; }));
            EXPECT_EQ(writes_begun.load(), write) << "a picture nobody asked for";
            EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE) << "the stop was overwritten by the advance";
        }
    }
    stop = true;
    capture.join();
    os2_test::on_beep({});
    // The storm has met every kind of key.
    EXPECT_GT(stops, 0);
    EXPECT_GT(pictures, 0);
    EXPECT_GT(sequences, 0);
}

// The capture thread's advance from the word it read before its picture
// gives way to a request stored meanwhile, even one of the same value; a
// single picture taken comes off the count whatever was asked for since.
TEST(RecordStateTest, TheAdvanceGivesWayToARequestAndASinglePictureComesOffTheCount)
{
    struct Case { const char* what; std::int32_t read; std::int32_t stored; std::int32_t next; std::int32_t after; };
    const Case cases[] = {
        {"stop and start during a sequence's first picture", RECORD_SEQUENCE, RECORD_SEQUENCE, 3, RECORD_SEQUENCE},
        {"a stop during a sequence picture", 5, RECORD_LIVE, 6, RECORD_LIVE},
        {"a picture during a sequence picture", 5, RECORD_SINGLE, 6, RECORD_SINGLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record_state = record_word{c.read, 41, 0};
        const record_word seen = record_state.load();
        request_record_state(c.stored);
        EXPECT_FALSE(advance_record_state(seen, c.next));
        EXPECT_EQ(core_test::record_state_now(), c.after);
        EXPECT_EQ(record_state.load().requests, 42u);
        // Without a request in between the advance goes through.
        record_state = record_word{c.read, 41, 0};
        EXPECT_TRUE(advance_record_state(record_state.load(), c.next));
        EXPECT_EQ(core_test::record_state_now(), c.next);
    }

    // F5 twice, then F6: the count of pictures, then the sequence.
    record_state = record_word{RECORD_LIVE, 0, 0};
    request_picture();
    request_picture();
    request_record_state(RECORD_SEQUENCE);
    EXPECT_EQ(record_state.load().pictures, 2u);
    EXPECT_EQ(core_test::record_state_now(), RECORD_SINGLE);
    EXPECT_EQ(record_state_to_come(), RECORD_SEQUENCE);
    single_picture_taken();
    request_record_state(RECORD_LIVE);  // stored while the second is written
    single_picture_taken();
    EXPECT_EQ(record_state.load().pictures, 0u);
    EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE);

    // State 0 stored directly, without an interval, is a picture due like
    // one that F5 asks for: F6 then starts a sequence after it.
    record_state = record_word{RECORD_SINGLE, 7, 0};
    EXPECT_EQ(record_state_to_come(), RECORD_LIVE);
    request_record_state(RECORD_SEQUENCE);
    EXPECT_EQ(record_state.load().pictures, 1u);
    EXPECT_EQ(record_state.load().state, RECORD_SEQUENCE);
    record_state = record_word{RECORD_LIVE, 0, 0};
}

}  // namespace
}  // namespace capture_test
