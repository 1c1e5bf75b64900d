// One picture written as the program writes it (320 x 240 x 6: the PGM
// header, the frame buffer read backwards, a temporary file renamed over the
// old picture) against writing the same bytes over the old picture with one
// write call, as a plain fopen "wb" writer does: truncated, one write, closed.
// Both replace an existing file, so both pay what the file system charges
// for that (ext4 starts writing the new data out at the close of a truncated
// file and at a rename over an existing one alike).
//
// The picture's beep is recorded instead of sounded: its 10 ms are the
// sound's length, not the writing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/benchmark_times.h"
#include "bench/figure_report.h"
#include "capture/picture_recording.h"
#include "core/control_state.h"
#include "core/frame_buffer.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/support/camera_formats.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/simulated_camera.h"

namespace {

using namespace bench;
using namespace sim_camera;

constexpr double MAX_RATIO = 1.5;
constexpr double MIN_SECONDS_PER_REPETITION = 0.3;
constexpr double US_PER_SECOND = 1e6;
// The recorded beeps are let go now and then, so they do not pile up.
constexpr int BEEPS_KEPT = 1024;

constexpr const char* PICTURE_BENCHMARK = "picture";
constexpr const char* ONE_WRITE_BENCHMARK = "one write";
constexpr const char* ONE_WRITE_FILE = "one_write.pbm";
constexpr mode_t NEW_FILE_MODE = 0666;

// The bytes of the picture file: what the program writes for this frame.
std::vector<unsigned char> picture_file_bytes(CameraFormat f)
{
    char header[32];
    const int header_size = std::snprintf(header, sizeof header, "P5\n%d %d\n%d\n", f.width, f.height,
                                          f.bpp == 4 ? 15 : 63);
    std::vector<unsigned char> bytes(header, header + header_size);
    const std::size_t pixels = std::size_t(f.width) * std::size_t(f.height);
    for (std::size_t i = 0; i < pixels; ++i)
        bytes.push_back(frame_buffer[pixels - 1 - i]);
    return bytes;
}

bool same_bytes_on_disk(const char* name, const std::vector<unsigned char>& bytes)
{
    std::ifstream file(name, std::ios::binary);
    const std::vector<unsigned char> on_disk{std::istreambuf_iterator<char>(file), {}};
    return on_disk == bytes;
}

void register_benchmarks(const std::vector<unsigned char>& bytes)
{
    benchmark::RegisterBenchmark(PICTURE_BENCHMARK,
                                 [](benchmark::State& state) {
                                     int beeps = 0;
                                     for (auto _ : state) {
                                         write_picture(RECORD_SINGLE);
                                         if (++beeps == BEEPS_KEPT) {
                                             os2_test::clear_beeps();
                                             beeps = 0;
                                         }
                                     }
                                 })
        ->Repetitions(REPETITIONS)
        ->MinTime(MIN_SECONDS_PER_REPETITION)
        ->UseRealTime();
    benchmark::RegisterBenchmark(ONE_WRITE_BENCHMARK,
                                 [&bytes](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const int fd =
                                             open(ONE_WRITE_FILE, O_WRONLY | O_CREAT | O_TRUNC, NEW_FILE_MODE);
                                         if (write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
                                             state.SkipWithError("the write fell short");
                                         close(fd);
                                     }
                                 })
        ->Repetitions(REPETITIONS)
        ->MinTime(MIN_SECONDS_PER_REPETITION)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
    const test_support::CurrentScratchDirectory scratch("bench");
    make_camera_record(LARGEST_FORMAT);
    make_frame_buffer(LARGEST_FORMAT);
    const std::size_t pixels = std::size_t(LARGEST_FORMAT.width) * std::size_t(LARGEST_FORMAT.height);
    for (std::size_t i = 0; i < pixels; ++i)
        frame_buffer[i] = static_cast<unsigned char>(i % 64);
    os2_test::record_beeps(true);

    const std::vector<unsigned char> bytes = picture_file_bytes(LARGEST_FORMAT);
    register_benchmarks(bytes);
    const BenchmarkTimes times = run_registered_benchmarks(&argc, argv);
    if (!times.count(PICTURE_BENCHMARK) || !times.count(ONE_WRITE_BENCHMARK))
        return 0;  // one of them left out by --benchmark_filter
    if (!same_bytes_on_disk(picture_file_name(RECORD_SINGLE).text, bytes)) {
        std::fprintf(stderr, "bench: the picture written is not the bytes timed against it\n");
        return 1;
    }
    const double picture = times.at(PICTURE_BENCHMARK);
    const double one_write = times.at(ONE_WRITE_BENCHMARK);
    report_figure("one picture written (" + format_name(LARGEST_FORMAT) +
                      ") / the same bytes written over the old picture with one write call",
                  fixed(picture / one_write, 2) + " (" + fixed(picture * US_PER_SECOND, 1) + " us / " +
                      fixed(one_write * US_PER_SECOND, 1) + " us)",
                  "at most " + fixed(MAX_RATIO, 1), picture / one_write <= MAX_RATIO);
    return 0;
}
