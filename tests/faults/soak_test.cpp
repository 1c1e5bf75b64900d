// A long run of the capture loop on the simulated camera at full speed with
// pictures taken all the way through (timed pictures, single pictures and
// short sequences by turns): memory and open files must not grow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "capture/capture_loop.h"
#include "core/control_state.h"
#include "sim/printer_bus.h"
#include "tests/capture/support/capture_viewer.h"
#include "tests/capture/support/sim_camera.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/support/scratch_directory.h"

namespace faults {
namespace {

constexpr std::uint64_t SOAK_FRAMES = 100'000;
// Ten blocks, so each kind of picture has had at least three before the first measurement. Growth
// is then judged over the remaining 90,000 frames.
constexpr std::uint64_t WARM_UP_FRAMES = 10'000;
// Pictures change their kind every block; within a block one is due every
// PICTURE_EVERY frames (a timed one: the wall clock moves on a second).
constexpr std::uint64_t BLOCK_FRAMES = 1'000;
constexpr std::uint64_t PICTURE_EVERY = 50;
// Must stay below PICTURE_EVERY, so that a sequence is stopped before the next one is due.
constexpr std::uint64_t SEQUENCE_FRAMES = 10;
constexpr ULONG MS_PER_FRAME = 5;

// Growth allowed between the end of the warm-up and the end of the run.
constexpr long RSS_GROWTH_MAX_KB = 1024;

// A block number modulo PICTURE_KINDS is cast to this type, so the values must run from 0 without
// gaps and the constant must match their number.
enum class PictureKind { timed_overwrite, single, sequence };
constexpr int PICTURE_KINDS = 3;

// Resident memory of the test process itself, in which the capture loop runs. stol skips the
// blanks before the number and stops at the unit. The -1 for a missing line fails the test's check
// that the first measurement is above 0.
long resident_kb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// The listing holds a descriptor open itself and counts it. That happens in both measurements, so
// their comparison is unaffected.
long open_descriptors()
{
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

class SoakTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        capture_test::start_sim_camera({80, 60, 4});
        viewer = std::make_unique<capture_test::CaptureViewer>();
        // Both clocks are plain members that only the test moves, so the due times do not depend
        // on how fast the machine is. The hooks hold this fixture's address and outlive it unless
        // TearDown clears them.
        os2_test::set_ms_count([this] { return ms; });
        os2_test::set_wall_clock([this] { return wall_clock; });
        os2_test::skip_sleeps(true);
        os2_test::record_beeps(true);
    }

    void TearDown() override
    {
        viewer.reset();
        os2_test::set_ms_count({});
        os2_test::set_wall_clock({});
        os2_test::skip_sleeps(false);
        os2_test::record_beeps(false);
        os2_test::clear_beeps();
        capture_test::stop_sim_camera();
    }

    // What the user (or the clock) does at this frame.
    void act(std::uint64_t frame)
    {
        // Frame 4,050 is in block 4, and 4 % 3 = 1 makes it a single picture; it is frame 50 of
        // its block, so one is due.
        const auto kind = static_cast<PictureKind>((frame / BLOCK_FRAMES) % PICTURE_KINDS);
        const std::uint64_t in_block = frame % BLOCK_FRAMES;
        // A new block first undoes the previous kind's settings: the timer is on at one second for
        // timed pictures and off for the others. Frame 0 also passes the check below, so the
        // block's first picture is asked for in this same call.
        if (in_block == 0) {
            auto_minutes = 0;
            auto_seconds = kind == PictureKind::timed_overwrite ? 1 : 0;
            request_record_state(kind == PictureKind::timed_overwrite ? RECORD_SINGLE : RECORD_LIVE);
        }
        if (in_block % PICTURE_EVERY != 0)
            return;
        switch (kind) {
        case PictureKind::timed_overwrite: ++wall_clock; break;
        case PictureKind::single: request_record_state(RECORD_SINGLE); break;
        case PictureKind::sequence: request_record_state(RECORD_SEQUENCE); break;
        }
    }

    void stop_short_sequence(std::uint64_t frame)
    {
        const auto kind = static_cast<PictureKind>((frame / BLOCK_FRAMES) % PICTURE_KINDS);
        // A sequence asked for at frame 50 is ended at frame 59, ten frames later counting both.
        // Taking the remainder of the whole frame number works because BLOCK_FRAMES is a multiple
        // of PICTURE_EVERY.
        if (kind == PictureKind::sequence && frame % PICTURE_EVERY == SEQUENCE_FRAMES - 1)
            request_record_state(RECORD_LIVE);
    }

    test_support::CurrentScratchDirectory dir;
    std::unique_ptr<capture_test::CaptureViewer> viewer;
    ULONG ms = 0;
    std::int64_t wall_clock = 1'700'000'000;
};

TEST_F(SoakTest, MemoryAndOpenFilesStayFlatOverAHundredThousandFrames)
{
    capture_state state{};
    long rss_after_warm_up = 0;
    long fds_after_warm_up = 0;
    std::uint64_t pictures = 0;
    std::uint64_t blocks_without_pictures = 0;
    std::uint64_t pictures_in_block = 0;

    // The order matters: act asks for the picture before the iteration that is to take it, and the
    // sequence is stopped only after the iteration for its tenth frame.
    for (std::uint64_t frame = 0; frame < SOAK_FRAMES; ++frame) {
        act(frame);
        capture_iteration(viewer->viewer(), &state);
        stop_short_sequence(frame);
        ms += MS_PER_FRAME;
        if (frame % BLOCK_FRAMES == BLOCK_FRAMES - 1) {
            for (const std::string& title : viewer->take_titles())
                ASSERT_NE(title, "QuickCam: camera not answering") << "at frame " << frame;
            // Pictures are counted by their beeps. Emptying the record at each block end also
            // keeps the test's own bookkeeping from showing up as memory growth.
            pictures_in_block = os2_test::beeps().size();
            os2_test::clear_beeps();
            pictures += pictures_in_block;
            blocks_without_pictures += pictures_in_block == 0 ? 1 : 0;
        }
        // Frame 9,999 ends a block, as the last frame of the run does, so both measurements are
        // taken just after the beeps were cleared.
        if (frame + 1 == WARM_UP_FRAMES) {
            rss_after_warm_up = resident_kb();
            fds_after_warm_up = open_descriptors();
        }
    }
    const long rss_at_end = resident_kb();
    const long fds_at_end = open_descriptors();
    const std::uint64_t frames = capture_test::sim_bus().counters().frames_completed;

    std::cout << "soak: " << frames << " frames, " << pictures << " pictures; VmRSS " << rss_after_warm_up
              << " kB after warm-up, " << rss_at_end << " kB at the end; " << fds_at_end << " open files\n";
    RecordProperty("frames", std::to_string(frames));
    RecordProperty("pictures", std::to_string(pictures));
    EXPECT_GE(frames, SOAK_FRAMES);
    // A total alone would hide a kind of picture that had stopped working; every block must have
    // beeped at least once.
    EXPECT_EQ(blocks_without_pictures, 0u);
    EXPECT_GT(rss_after_warm_up, 0);
    EXPECT_LE(rss_at_end - rss_after_warm_up, RSS_GROWTH_MAX_KB);
    EXPECT_EQ(fds_at_end, fds_after_warm_up);
    // Eleven files after all those pictures means that later ones replaced earlier ones under the
    // same names.
    EXPECT_EQ(dir.entries().size(), SEQUENCE_FRAMES + 1) << "qcam.pbm and qcam.0.pbm to qcam.9.pbm";
}

}  // namespace
}  // namespace faults
