/*
 * Builds gst-launch-1.0 command lines that write camera buffers to a file, runs them to their end
 * or beside the test, and compares the file byte by byte with the ramp. Both ways of running take
 * their arguments from consumer_command, so they differ only in the number of buffers and in who
 * waits. The comparison sees nothing but the file, so it belongs after the consumer's end. Sizes
 * and expected greys come from the caller's resolution and format, never from the data.
 */
#include "tests/pipewire/camera_consumer.h"

#include <fstream>
#include <iterator>

namespace pipewire_testing {

namespace {

constexpr auto CONSUMER_DEADLINE = std::chrono::seconds(40);
// U and V of a pixel without colour: the middle of a byte's range, not 0.
constexpr int NO_COLOUR = 128;

std::string where(int buffer, int x, int y, int found, int expected)
{
    return "buffer " + std::to_string(buffer) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
           std::to_string(found) + ", expected " + std::to_string(expected);
}

// Where a picture's bytes are, in the sizes the tests use (widths that are
// multiples of 4: no row padding).
struct Layout {
    std::size_t picture = 0;     // bytes of one picture
    std::size_t luma_step = 1;   // from one pixel's luma to the next
    std::size_t chroma_from = 0; // I420: where the chroma planes start
};

// For 80x60 there are 4800 pixels: YUY2 takes 9600 bytes with luma at the even ones, I420 takes
// 7200 with chroma from byte 4800, and GRAY8 takes 4800.
Layout layout_of(Format format, const e2e::Resolution& r)
{
    const std::size_t pixels = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    switch (format) {
    case Format::yuy2:
        return {2 * pixels, 2, 2 * pixels};
    case Format::i420:
        return {pixels * 3 / 2, 1, pixels};
    case Format::any:
    case Format::gray8:
        break;
    }
    // The chroma start equals the picture size, so is_chroma finds no chroma byte in a grey
    // picture.
    return {pixels, 1, pixels};
}

// The byte is chroma: every second one in YUY2, the planes after the luma
// in I420.
bool is_chroma(Format format, const Layout& layout, std::size_t at)
{
    return format == Format::yuy2 ? at % 2 == 1 : at >= layout.chroma_from;
}

}  // namespace

std::string camera_node(const std::string& port)
{
    return std::string(NODE_ALIAS) + "-" + port;
}

const char* format_name(Format format)
{
    switch (format) {
    case Format::gray8:
        return "GRAY8";
    case Format::yuy2:
        return "YUY2";
    case Format::i420:
        return "I420";
    case Format::any:
        break;
    }
    return "any";
}

std::vector<std::string> consumer_command(const std::filesystem::path& file, int buffers,
                                          const ConsumerRequest& request)
{
    std::vector<std::string> argv = {"gst-launch-1.0", "-q", "pipewiresrc", "target-object=" + request.target};
    if (buffers >= 0)
        argv.push_back("num-buffers=" + std::to_string(buffers));
    // Without a format there is no caps filter at all: pipewiresrc feeds filesink directly and the
    // node's own order of formats decides.
    if (request.format != Format::any)
        argv.insert(argv.end(), {"!", std::string("video/x-raw,format=") + format_name(request.format)});
    argv.insert(argv.end(), {"!", "filesink", "location=" + file.string()});
    return argv;
}

e2e::ToolRun consume(const PipeWireSession& session, const std::filesystem::path& file,
                     const ConsumerRequest& request)
{
    return session.run(consumer_command(file, CONSUMED_BUFFERS, request), CONSUMER_DEADLINE);
}

std::unique_ptr<e2e::ChildProcess> start_consumer(const PipeWireSession& session, const std::filesystem::path& file,
                                                  const std::filesystem::path& log, int buffers,
                                                  const ConsumerRequest& request)
{
    // The caller owns the process and must wait for it before reading the file; what it prints
    // goes to the log, not into a ToolRun.
    e2e::SpawnRequest spawn;
    spawn.argv = session.as_user(consumer_command(file, buffers, request));
    spawn.env = session.client_environment();
    spawn.cwd = session.runtime_dir().string();
    spawn.output_path = log.string();
    return std::make_unique<e2e::ChildProcess>(spawn);
}

std::string ramp_buffers_mismatch(const std::filesystem::path& file, const e2e::Resolution& r, Format format)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // By way of unsigned char, because a signed char would turn bytes from 128 up negative and
    // they would never equal the expected values.
    const auto at = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(bytes[i])); };
    const Layout layout = layout_of(format, r);
    // Checked first because the loops below index without bounds checks. A file that is absent or
    // empty counts as 0 bytes and ends here too.
    if (bytes.size() != layout.picture * CONSUMED_BUFFERS)
        return "got " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(CONSUMED_BUFFERS) + " " +
               format_name(format) + " pictures of " + std::to_string(layout.picture);
    for (int b = 0; b < CONSUMED_BUFFERS; ++b) {
        const std::size_t start = layout.picture * static_cast<std::size_t>(b);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const std::size_t pixel = static_cast<std::size_t>(y * r.width + x);
                // In YUY2 at width 80, the pixel at (1, 1) is number 81, so its luma is byte 162
                // of its picture.
                const int found = at(start + pixel * layout.luma_step);
                if (found != e2e::screen_grey(x, y, r.bpp))
                    return where(b, x, y, found, e2e::screen_grey(x, y, r.bpp));
            }
        // The luma loop skips the chroma bytes, so they get a pass of their own; the byte reported
        // counts from the start of that buffer's picture.
        for (std::size_t i = 0; i < layout.picture; ++i)
            if (is_chroma(format, layout, i) && at(start + i) != NO_COLOUR)
                return "buffer " + std::to_string(b) + " has colour at byte " + std::to_string(i);
    }
    return {};
}

}  // namespace pipewire_testing
