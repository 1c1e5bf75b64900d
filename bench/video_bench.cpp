// What the encoding thread of a video costs, on frames of the simulated
// camera's moving scene: its CPU time per frame for each format (the
// writer's whole work: the picture, the encoder, the muxer, the writes
// and the cut each second), against the time the bus takes for a frame;
// and how long an mp4 takes to finish at the stop (its last fragment, then
// the rewrite with the index first), scaled to an hour of recording.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/figure_report.h"
#include "bench/monotonic_clock.h"
#include "bench/simulated_camera.h"
#include "camera/scan.h"
#include "capture/source_palette.h"
#include "core/camera_record.h"
#include "core/frame_buffer.h"
#include "platform/video/file_output.h"
#include "platform/video/index_first_rewrite.h"
#include "platform/video/video_writer.h"
#include "tests/support/camera_formats.h"
#include "tests/support/scratch_directory.h"

namespace {

using namespace bench;
using namespace sim_camera;
using video_host::FaultReason;
using video_host::FileOutput;
using video_host::VideoWriter;
using video_host::WriterSetup;

// Encoding may take this share of the time the bus takes for a frame: the
// encoding thread then needs a tenth of a core at the camera's fastest.
constexpr double MAX_SHARE_OF_BUS_TIME = 0.10;
constexpr int FRAMES_PER_RUN = 150;
constexpr int RUNS = 3;  // the least disturbed one counts
constexpr int LONG_RECORDING_FRAMES = 20'000;
constexpr double SECONDS_PER_HOUR = 3600;
constexpr double MS_PER_SECOND = 1e3;
constexpr double BYTES_PER_MB = 1e6;

struct FormatCase {
    const char* name;
    video_container container;
};
constexpr FormatCase CONTAINERS[] = {{"mp4", VIDEO_MP4}, {"webm", VIDEO_WEBM}, {"mkv", VIDEO_MKV}};
constexpr CameraFormat SIZES[] = {{80, 60, 4}, {320, 240, 6}};

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "bench_video: %s\n", why.c_str());
    std::exit(1);
}

double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Frames of the moving scene, as the frame buffer holds them.
std::vector<std::vector<std::uint8_t>> camera_frames(CameraFormat f, int count)
{
    use_camera_format(f);
    const std::size_t bytes = std::size_t(f.width) * std::size_t(f.height);
    std::vector<std::vector<std::uint8_t>> frames;
    for (int i = 0; i < count; ++i) {
        qc_scan();
        if (!qc_frame_complete)
            fail("the simulated camera sent no whole frame");
        frames.emplace_back(frame_buffer, frame_buffer + bytes);
    }
    return frames;
}

std::array<std::uint8_t, VIDEO_PALETTE_ENTRIES> greys_for(CameraFormat f)
{
    fill_source_palette(f.bpp);
    std::array<std::uint8_t, VIDEO_PALETTE_ENTRIES> greys{};
    for (int i = 0; i < VIDEO_PALETTE_ENTRIES; ++i)
        greys[std::size_t(i)] = source_palette[i].bRed;
    return greys;
}

struct Written {
    double cpu_seconds;  // of this thread, from the open to the end of the file
    std::uintmax_t bytes;
};

// The frames written as a video at the camera's fastest pace, again and
// again until `total` frames are in; the file is left as it ends.
Written write_video(const std::string& name, video_container container, CameraFormat f,
                    const std::vector<std::vector<std::uint8_t>>& frames, int total)
{
    std::filesystem::remove(name);
    const auto greys = greys_for(f);
    const double frame_ms = bus_seconds_per_frame(f) * MS_PER_SECOND;
    const double start = thread_cpu_seconds();
    {
        std::unique_ptr<FileOutput> file;
        if (FileOutput::create(name.c_str(), &file) != 0)
            fail("cannot create " + name);
        VideoWriter writer;
        FaultReason reason;
        if (!writer.open(WriterSetup{container, f.width, f.height, 0, greys.data(), true}, file.get(), &reason))
            fail(name + ": " + reason.text);
        for (int k = 0; k < total; ++k) {
            const auto ms = static_cast<std::int64_t>(k * frame_ms);
            if (!writer.write(frames[std::size_t(k) % frames.size()].data(), ms, std::uint32_t(ms), &reason))
                fail(name + ": " + reason.text);
        }
        if (!writer.finish(static_cast<std::int64_t>(total * frame_ms), &reason))
            fail(name + ": " + reason.text);
    }
    return {thread_cpu_seconds() - start, std::filesystem::file_size(name)};
}

void report_encoder_time(CameraFormat f, const std::vector<std::vector<std::uint8_t>>& frames)
{
    const double bus_ms = bus_seconds_per_frame(f) * MS_PER_SECOND;
    std::string measured;
    bool met = true;
    for (const FormatCase& c : CONTAINERS) {
        double least = 1e9;
        for (int run = 0; run < RUNS; ++run)
            least = std::min(least, write_video(std::string("video.") + c.name, c.container, f, frames,
                                                FRAMES_PER_RUN).cpu_seconds);
        const double ms = least / FRAMES_PER_RUN * MS_PER_SECOND;
        met = met && ms < MAX_SHARE_OF_BUS_TIME * bus_ms;
        measured += (measured.empty() ? "" : ", ") + std::string(c.name) + " " + fixed(ms, 3) + " ms";
    }
    report_figure("encoding thread's CPU time per frame, " + format_name(f) + " (mp4, webm, mkv)", measured,
                  "under " + fixed(MAX_SHARE_OF_BUS_TIME * bus_ms, 2) + " ms each (10% of the frame's bus time)", met);
}

// The stop of a long mp4: the muxer's last fragment, then the rewrite.
void report_finishing(CameraFormat f, const std::vector<std::vector<std::uint8_t>>& frames)
{
    const std::string name = "long.mp4";
    const Written written = write_video(name, VIDEO_MP4, f, frames, LONG_RECORDING_FRAMES);
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    const std::uint64_t start = monotonic_ns();
    FaultReason reason;
    const std::atomic<std::int64_t> never{std::numeric_limits<std::int64_t>::max()};
    if (fd < 0 || !video_host::rewrite_with_index_first(fd, name.c_str(), &never, &reason))
        fail(std::string("the rewrite failed: ") + reason.text);
    const double seconds = double(monotonic_ns() - start) * 1e-9;
    close(fd);
    const double recorded_s = LONG_RECORDING_FRAMES * bus_seconds_per_frame(f);
    const double hour = SECONDS_PER_HOUR / recorded_s;
    report_note("finishing an hour of mp4 at " + format_name(f) + " and the camera's fastest rate (" +
                    fixed(double(written.bytes) * hour / BYTES_PER_MB, 0) +
                    " MB): the rewrite with the index first (at the exit: 2 s at most)",
                fixed(seconds * hour, 2) + " s (" + fixed(double(written.bytes) / BYTES_PER_MB / seconds, 0) +
                    " MB/s, measured on " + fixed(recorded_s, 0) + " s of video)");
}

}  // namespace

int main()
{
    const test_support::CurrentScratchDirectory scratch("bench");
    open_simulated_bus("pace=fast,scene=live");
    for (CameraFormat f : SIZES) {
        const auto frames = camera_frames(f, FRAMES_PER_RUN);
        report_encoder_time(f, frames);
        report_finishing(f, frames);
    }
    return 0;
}
