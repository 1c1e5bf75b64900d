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
#include "tests/capture/support/sim_camera.h"
#include "tests/capture/support/work_dir.h"
#include "tests/e2e/wait_until.h"
#include "tests/hooks/os2_test_hooks.h"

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

    WorkDir dir;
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
        request_record_state(c.state);
        auto_minutes = c.minutes;
        auto_seconds = c.seconds;

        record_pictures();

        EXPECT_EQ(dir.files(), c.written);
        EXPECT_EQ(record_state_now(), c.state_after);
        const auto beeps = os2_test::beeps();
        ASSERT_EQ(beeps.size(), c.written.size());
        for (const auto& beep : beeps) {
            EXPECT_EQ(beep.frequency, 100u);
            EXPECT_EQ(beep.duration, 10u);
        }
    }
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

void expect_timed_pictures(std::int64_t* clock, const WorkDir& dir, std::initializer_list<Tick> ticks)
{
    for (const Tick& tick : ticks) {
        SCOPED_TRACE("second " + std::to_string(tick.second));
        dir.clear();
        *clock = tick.second;
        record_pictures();
        EXPECT_EQ(dir.files().count("qcam.pbm"), tick.picture ? 1u : 0u);
    }
}

TEST_F(PictureRecordingTest, FirstTimedPictureComesAtOnceThenEveryInterval)
{
    request_record_state(RECORD_SINGLE);
    auto_seconds = 30;
    expect_timed_pictures(&wall_clock, dir,
                          {{5000, true}, {5001, false}, {5029, false}, {5030, true}, {5059, false}, {5061, true}});
    EXPECT_EQ(record_state_now(), RECORD_SINGLE);
}

TEST_F(PictureRecordingTest, OneMinuteThirtyIsNinetySeconds)
{
    request_record_state(RECORD_SINGLE);
    auto_minutes = 1;
    auto_seconds = 30;
    expect_timed_pictures(&wall_clock, dir, {{5000, true}, {5089, false}, {5090, true}});
}

TEST_F(PictureRecordingTest, ClockSetBackWaitsUntilLastPictureAndInterval)
{
    request_record_state(RECORD_SINGLE);
    auto_seconds = 30;
    expect_timed_pictures(&wall_clock, dir,
                          {{5000, true}, {4000, false}, {4990, false}, {5029, false}, {5030, true}});
}

TEST_F(PictureRecordingTest, TakeAPicTurnsANumberedTimedRunIntoOverwriteMode)
{
    request_record_state(RECORD_SEQUENCE);
    auto_seconds = 30;
    wall_clock = 5000;
    record_pictures();
    EXPECT_EQ(dir.files(), (Files{"qcam.0.pbm"}));
    EXPECT_EQ(record_state_now(), 3);

    request_record_state(RECORD_SINGLE);  // "TakeAPic"
    for (const std::int64_t second : {5030, 5060}) {
        dir.clear();
        wall_clock = second;
        record_pictures();
        EXPECT_EQ(dir.files(), (Files{"qcam.pbm"}));
        EXPECT_EQ(record_state_now(), RECORD_SINGLE);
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
    ASSERT_TRUE(image.load(QString::fromStdString(dir.path() + "/qcam.pbm"), "PGM"));
    ASSERT_EQ(image.width(), 160);
    ASSERT_EQ(image.height(), 120);
    // Frame row 0 is the bottom row; each row comes out from its last pixel.
    for (int i = 0; i < 120; ++i)
        for (int j = 0; j < 160; ++j) {
            const int value = frame[static_cast<std::size_t>(119 - i) * 160 + (159 - j)];
            ASSERT_EQ(qGray(image.pixel(j, i)), value * 17) << "row " << i << " column " << j;
        }
}

TEST_F(PictureRecordingTest, UnwritableDirectoryIsReportedOnceAndPicturesResumeLater)
{
    // A removed directory cannot take new files, whoever runs the test.
    ASSERT_EQ(rmdir(dir.path().c_str()), 0);

    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        request_record_state(RECORD_SINGLE);
        record_pictures();
        EXPECT_EQ(record_state_now(), RECORD_LIVE);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, std::string("marvolin2: cannot write qcam.pbm: ") + std::strerror(ENOENT) + "\n");

    // Writable again: a directory that takes files.
    ASSERT_EQ(chdir(std::filesystem::temp_directory_path().c_str()), 0);
    WorkDir writable;
    request_record_state(RECORD_SINGLE);
    record_pictures();
    EXPECT_EQ(writable.files(), (Files{"qcam.pbm"}));
    EXPECT_EQ(writable.read("qcam.pbm"), expected_picture());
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

// A sequence that loses pictures: the first failure is told at once, and
// when the run ends, how many of its pictures were lost. The same lines go
// to standard error ("marvolin2: ...") and to the title ("QuickCam: ...").
struct LossCase {
    const char* what;
    int written;  // pictures written before the directory goes
    int lost;     // pictures tried after that
    std::vector<std::int32_t> ending;  // the requests that end the run
    std::vector<std::string> told;
};

TEST_F(PictureRecordingTest, SequenceThatLosesPicturesIsSummedUpWhenItEnds)
{
    const std::string gone = std::strerror(ENOENT);
    const LossCase cases[] = {
        {"nothing written, then stopped", 0, 4, {RECORD_LIVE},
         {"cannot write qcam.0.pbm: " + gone, "4 of 4 sequence pictures not written: " + gone}},
        {"two written, then stopped", 2, 3, {RECORD_LIVE},
         {"cannot write qcam.2.pbm: " + gone, "3 of 5 sequence pictures not written: " + gone}},
        {"a single picture asked for", 0, 2, {RECORD_SINGLE},
         {"cannot write qcam.0.pbm: " + gone, "2 of 2 sequence pictures not written: " + gone}},
        // The new sequence's first picture fails for the same reason: not told again.
        {"stopped and started again", 0, 3, {RECORD_LIVE, RECORD_SEQUENCE},
         {"cannot write qcam.0.pbm: " + gone, "3 of 3 sequence pictures not written: " + gone}},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir vanishing;
        take_news();
        request_record_state(RECORD_SEQUENCE);
        testing::internal::CaptureStderr();
        for (int i = 0; i < c.written; ++i)
            record_pictures();
        vanishing.clear();
        ASSERT_EQ(rmdir(vanishing.path().c_str()), 0);
        for (int i = 0; i < c.lost; ++i)
            record_pictures();
        for (std::int32_t request : c.ending)
            request_record_state(request);
        record_pictures();
        const std::string errors = testing::internal::GetCapturedStderr();

        std::string expected_errors;
        std::vector<std::string> expected_news;
        for (const std::string& line : c.told) {
            expected_errors += "marvolin2: " + line + "\n";
            expected_news.push_back("QuickCam: " + line);
        }
        EXPECT_EQ(errors, expected_errors);
        EXPECT_EQ(take_news(), expected_news);
        // A picture written again: the next failure is told again.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        request_record_state(RECORD_SINGLE);
        record_pictures();
        request_record_state(RECORD_LIVE);
        record_pictures();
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

    EXPECT_EQ(record_state_now(), RECORD_LIVE);
    EXPECT_EQ(errors, std::string("marvolin2: cannot write qcam.pbm: ") + std::strerror(EFBIG) + "\n");
    EXPECT_EQ(dir.files(), (Files{"qcam.pbm"}));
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
    const auto perms = std::filesystem::status(dir.path() + "/qcam.pbm").permissions();
    EXPECT_EQ(perms, std::filesystem::perms(0644));
}

constexpr std::chrono::seconds STORM_DEADLINE{10};

template <class Condition>
bool spin_until(Condition condition)
{
    return e2e::spin_until(condition, STORM_DEADLINE);
}

// What F6 stores, as the main window decides it from the state it sees.
std::int32_t sequence_toggle() { return record_state_now() == RECORD_LIVE ? RECORD_SEQUENCE : RECORD_LIVE; }

// A storm of the requests the keys make (0 for F5, 1 and 2 for F6), one or
// two at a time, each stored on this thread while the capture thread is in
// the middle of writing a picture. Every request must stand: a stop stays,
// and a due picture or a new sequence is the very next picture written.
TEST_F(PictureRecordingTest, RequestsStoredWhileAPictureIsWrittenAllStand)
{
    constexpr int ROUNDS = 300;
    use_format(80, 60, 4);
    std::atomic<std::uint32_t> writes_begun{0};
    std::atomic<std::uint32_t> writes_released{0};
    std::atomic<record_word> word_at_write{};
    std::atomic<std::uint32_t> passes{0};
    std::atomic<bool> stop{false};
    // Each write holds at its beep until this thread has stored its requests.
    os2_test::on_beep([&] {
        word_at_write = record_state.load();
        const std::uint32_t n = ++writes_begun;
        spin_until([&] { return writes_released.load() >= n || stop.load(); });
    });
    std::thread capture([&] {
        while (!stop.load()) {
            record_pictures();
            ++passes;
        }
    });

    std::mt19937 random(1996);
    int stops = 0, pictures = 0, sequences = 0;
    for (int round = 0; round < ROUNDS && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (writes_begun.load() == writes_released.load() && record_state_now() == RECORD_LIVE)
            request_record_state(random() % 2 ? RECORD_SINGLE : RECORD_SEQUENCE);
        ASSERT_TRUE(spin_until([&] { return writes_begun.load() > writes_released.load(); }))
            << "no picture was written for the request";
        const std::uint32_t write = writes_begun.load();

        const int keys = 1 + static_cast<int>(random() % 2);
        for (int key = 0; key < keys; ++key)
            request_record_state(random() % 3 == 0 ? RECORD_SINGLE : sequence_toggle());
        const record_word request = record_state.load();
        writes_released = write;

        if (request.state == RECORD_LIVE) {
            ++stops;
            const std::uint32_t from = passes.load();
            ASSERT_TRUE(spin_until([&] { return passes.load() >= from + 2; }));
            const record_word after = record_state.load();
            EXPECT_EQ(after.state, RECORD_LIVE) << "the stop was overwritten by the advance";
            EXPECT_EQ(after.requests, request.requests);
        } else {
            ++(request.state == RECORD_SINGLE ? pictures : sequences);
            ASSERT_TRUE(spin_until([&] { return writes_begun.load() > write; }))
                << "the request for " << request.state << " was lost to the advance";
            const record_word taken = word_at_write.load();
            EXPECT_EQ(taken.state, request.state);
            EXPECT_EQ(taken.requests, request.requests) << "the next picture was not the request's";
        }
    }
    stop = true;
    capture.join();
    os2_test::on_beep({});
    // The storm has met every kind of request.
    EXPECT_GT(stops, 0);
    EXPECT_GT(pictures, 0);
    EXPECT_GT(sequences, 0);
}

TEST(RecordStateTest, ARequestOfTheSameValueStillStopsTheAdvance)
{
    struct Case { const char* what; std::int32_t read; std::int32_t stored; std::int32_t next; std::int32_t after; };
    const Case cases[] = {
        {"F5 again during a single picture", RECORD_SINGLE, RECORD_SINGLE, RECORD_LIVE, RECORD_SINGLE},
        {"stop and start during a sequence's first picture", RECORD_SEQUENCE, RECORD_SEQUENCE, 3, RECORD_SEQUENCE},
        {"a stop during a sequence picture", 5, RECORD_LIVE, 6, RECORD_LIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record_state = record_word{c.read, 41};
        const record_word seen = record_state.load();
        request_record_state(c.stored);
        EXPECT_FALSE(advance_record_state(seen, c.next));
        EXPECT_EQ(record_state_now(), c.after);
        EXPECT_EQ(record_state.load().requests, 42u);
        // Without a request in between the advance goes through.
        EXPECT_TRUE(advance_record_state(record_state.load(), c.next));
        EXPECT_EQ(record_state_now(), c.next);
    }
    record_state = record_word{RECORD_LIVE, 0};
}

}  // namespace
}  // namespace capture_test
