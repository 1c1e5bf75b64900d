#include "tests/pipewire/camera_consumer.h"

#include <fstream>
#include <iterator>

namespace pipewire_testing {

namespace {

constexpr auto CONSUMER_DEADLINE = std::chrono::seconds(40);

}  // namespace

std::vector<std::string> consumer_command(const std::filesystem::path& file, int buffers)
{
    std::vector<std::string> argv = {"gst-launch-1.0", "-q", "pipewiresrc",
                                     std::string("target-object=") + CAMERA_NODE};
    if (buffers >= 0)
        argv.push_back("num-buffers=" + std::to_string(buffers));
    argv.insert(argv.end(), {"!", "video/x-raw,format=GRAY8", "!", "filesink", "location=" + file.string()});
    return argv;
}

e2e::ToolRun consume(const PipeWireSession& session, const std::filesystem::path& file, int buffers)
{
    return session.run(consumer_command(file, buffers), CONSUMER_DEADLINE);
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

std::string ramp_buffers_mismatch(const std::filesystem::path& file, const e2e::Resolution& r, int buffers)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t picture = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    if (bytes.size() != picture * static_cast<std::size_t>(buffers))
        return "got " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(buffers) + " pictures of " +
               std::to_string(picture);
    for (int b = 0; b < buffers; ++b)
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const int found = static_cast<unsigned char>(
                    bytes[picture * static_cast<std::size_t>(b) + static_cast<std::size_t>(y * r.width + x)]);
                const int expected = e2e::screen_grey(x, y, r.bpp);
                if (found != expected)
                    return "buffer " + std::to_string(b) + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") is " + std::to_string(found) + ", expected " + std::to_string(expected);
            }
    return {};
}

}  // namespace pipewire_testing
