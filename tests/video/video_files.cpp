/*
 * Runs ffprobe, ffmpeg and gst-launch-1.0 as child processes and turns what they leave behind into
 * values a test can compare. Both decoders take one path: an empty temporary file is made, the
 * tool fills it with grey frames, and decoded_by loads the bytes and removes the file. Probing
 * reads the tool's text output instead and needs no file. A tool that fails gives nullopt and a
 * message through the error pointer, which is written without a null check and left alone on
 * success.
 */
#include "tests/video/video_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "tests/e2e/child_process.h"

namespace video_e2e {
namespace {

using e2e::environment_with;
using e2e::run_tool;
using e2e::ToolRun;

// Holds for each tool run by itself, for probing too: -count_frames makes ffprobe decode the whole
// stream.
constexpr auto DECODE_TIMEOUT = std::chrono::seconds(60);

// GStreamer's plugin registry, kept beside the tests' binaries: the tests
// share it (GStreamer replaces it atomically), whatever the caller has.
std::vector<std::string> gstreamer_environment()
{
    // GSTREAMER_REGISTRY has to be a macro for a string literal, since it is joined to the prefix
    // by literal concatenation.
    return environment_with({"GST_REGISTRY", "GST_PLUGIN_PATH", "GST_PLUGIN_SYSTEM_PATH", "GST_DEBUG"},
                            {"GST_REGISTRY=" GSTREAMER_REGISTRY});
}

std::optional<std::vector<std::uint8_t>> read_bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The braces make an end-of-stream iterator. An empty file gives an empty vector; nullopt is
    // kept for a file that cannot be opened.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A fresh file in the system's temporary directory for the decoded frames
// (the video's own directory may be full).
std::filesystem::path raw_file()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "marvolin2-frames-XXXXXX").string();
    // mkstemp writes the chosen name over the six X's, so it needs the string's own buffer. The
    // file stays, empty and closed, for the tool to open by name.
    const int fd = mkstemp(pattern.data());
    if (fd >= 0)
        close(fd);
    return pattern;
}

// Runs the decoder, which writes the frames to `raw`, and reads them.
std::optional<std::vector<std::uint8_t>> decoded_by(const std::vector<std::string>& argv,
                                                    const std::filesystem::path& raw,
                                                    const std::vector<std::string>& env, std::string* error)
{
    const ToolRun run = run_tool(argv, env, DECODE_TIMEOUT);
    if (!run.ok()) {
        // The raw file exists before the tool starts, so a failed run has to remove it as well.
        std::filesystem::remove(raw);
        *error = argv[0] + " failed (" + run.status.describe() + "): " + run.output;
        return std::nullopt;
    }
    auto bytes = read_bytes(raw);
    std::filesystem::remove(raw);
    if (!bytes)
        *error = argv[0] + " wrote no frames";
    return bytes;
}

}  // namespace

std::optional<ProbedVideo> probe_video(const std::filesystem::path& file, std::string* error)
{
    // Without key or section wrappers switched off this would print blocks; noprint_wrappers=1
    // leaves plain lines such as width=80. nb_read_frames has a number only because of
    // -count_frames.
    const ToolRun run = run_tool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                  "-show_entries", "stream=codec_name,pix_fmt,profile,width,height,nb_read_frames",
                                  "-show_entries", "format=duration", "-of", "default=noprint_wrappers=1",
                                  file.string()},
                                 environment_with({}, {}), DECODE_TIMEOUT);
    if (!run.ok()) {
        *error = "ffprobe failed (" + run.status.describe() + "): " + run.output;
        return std::nullopt;
    }
    std::map<std::string, std::string> fields;
    std::istringstream lines(run.output);
    // Splits at the first equals sign, so "width=80" becomes fields["width"] = "80"; lines without
    // one are skipped.
    for (std::string line; std::getline(lines, line);)
        if (const auto equals = line.find('='); equals != std::string::npos)
            fields[line.substr(0, equals)] = line.substr(equals + 1);
    ProbedVideo video;
    // A key that ffprobe did not print reads as an empty string here, and the number conversions
    // below turn that into 0. Only a missing codec name counts as an error.
    video.codec = fields["codec_name"];
    video.pixel_format = fields["pix_fmt"];
    video.profile = fields["profile"];
    video.width = std::atoi(fields["width"].c_str());
    video.height = std::atoi(fields["height"].c_str());
    video.frames = std::atol(fields["nb_read_frames"].c_str());
    video.duration = std::strtod(fields["duration"].c_str(), nullptr);
    if (video.codec.empty()) {
        *error = "ffprobe found no video stream: " + run.output;
        return std::nullopt;
    }
    return video;
}

std::optional<std::vector<std::uint8_t>> gstreamer_grey_frames(const std::filesystem::path& file, std::string* error)
{
    const std::filesystem::path raw = raw_file();
    // Each "!" is an argument of its own and no shell is involved, so nothing needs quoting.
    return decoded_by({"gst-launch-1.0", "-q", "filesrc", "location=" + file.string(), "!", "decodebin", "!",
                       "videoconvert", "!", "video/x-raw,format=GRAY8", "!", "filesink", "location=" + raw.string()},
                      raw, gstreamer_environment(), error);
}

std::optional<std::vector<std::uint8_t>> ffmpeg_grey_frames(const std::filesystem::path& file, std::string* error)
{
    const std::filesystem::path raw = raw_file();
    // -y is needed because the raw file already exists. Passthrough neither repeats nor drops
    // frames to hold a rate, so the byte count tells the frame count: 80 x 60 gives 4800 bytes a
    // frame.
    return decoded_by({"ffmpeg", "-nostdin", "-y", "-v", "error", "-i", file.string(), "-fps_mode", "passthrough", "-f",
                       "rawvideo", "-pix_fmt", "gray", raw.string()},
                      raw, environment_with({}, {}), error);
}

std::vector<std::filesystem::path> video_files(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (name.rfind("qcam-", 0) == 0 && (extension == ".mp4" || extension == ".webm" || extension == ".mkv"))
            files.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting makes the first element the same on each call.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace video_e2e
