#include "tests/pipewire/camera_consumer.h"

#include <fstream>
#include <iterator>

namespace pipewire_testing {

namespace {

constexpr auto CONSUMER_DEADLINE = std::chrono::seconds(40);
constexpr int NO_COLOUR = 128;

std::string where(int buffer, int x, int y, int found, int expected)
{
    return "buffer " + std::to_string(buffer) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
           std::to_string(found) + ", expected " + std::to_string(expected);
}

}  // namespace

const char* format_name(Format format)
{
    return format == Format::i420 ? "I420" : "GRAY8";
}

std::vector<std::string> consumer_command(const std::filesystem::path& file, int buffers, Format format)
{
    std::vector<std::string> argv = {"gst-launch-1.0", "-q", "pipewiresrc",
                                     std::string("target-object=") + CAMERA_NODE};
    if (buffers >= 0)
        argv.push_back("num-buffers=" + std::to_string(buffers));
    argv.insert(argv.end(), {"!", std::string("video/x-raw,format=") + format_name(format), "!", "filesink",
                             "location=" + file.string()});
    return argv;
}

e2e::ToolRun consume(const PipeWireSession& session, const std::filesystem::path& file, Format format)
{
    return session.run(consumer_command(file, CONSUMED_BUFFERS, format), CONSUMER_DEADLINE);
}

std::unique_ptr<e2e::ChildProcess> start_consumer(const PipeWireSession& session, const std::filesystem::path& file,
                                                  const std::filesystem::path& log, int buffers)
{
    e2e::SpawnRequest request;
    request.argv = session.as_user(consumer_command(file, buffers));
    request.env = session.client_environment();
    request.cwd = session.runtime_dir().string();
    request.output_path = log.string();
    return std::make_unique<e2e::ChildProcess>(request);
}

std::string ramp_buffers_mismatch(const std::filesystem::path& file, const e2e::Resolution& r, Format format)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(bytes[i])); };
    // All sizes are multiples of 4: the rows have no padding.
    const std::size_t luma = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    const std::size_t picture = format == Format::i420 ? luma * 3 / 2 : luma;
    if (bytes.size() != picture * CONSUMED_BUFFERS)
        return "got " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(CONSUMED_BUFFERS) +
               " pictures of " + std::to_string(picture);
    for (int b = 0; b < CONSUMED_BUFFERS; ++b) {
        const std::size_t start = picture * static_cast<std::size_t>(b);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const int found = at(start + static_cast<std::size_t>(y * r.width + x));
                if (found != e2e::screen_grey(x, y, r.bpp))
                    return where(b, x, y, found, e2e::screen_grey(x, y, r.bpp));
            }
        for (std::size_t i = luma; i < picture; ++i)
            if (at(start + i) != NO_COLOUR)
                return "buffer " + std::to_string(b) + " has colour at byte " + std::to_string(i);
    }
    return {};
}

}  // namespace pipewire_testing
