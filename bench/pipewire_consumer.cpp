/*
 * Runs gst-launch-1.0 as a child process for the life of a PipeWireConsumer, and judges that it is
 * reading by the buffers this process has sent, not by anything the child reports. Both waits poll
 * a condition under a ten-second deadline, and one that runs out ends the whole process.
 * wait_for_camera_node() goes before the first consumer, since the child looks for a node that
 * must already be offered.
 */
#include "bench/pipewire_consumer.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>

#include "bench/monotonic_clock.h"
#include "tests/hooks/pipewire_test_hooks.h"

namespace bench {
namespace {

constexpr const char* CONSUMER = "gst-launch-1.0";
constexpr std::uint64_t DEADLINE_NS = 10'000'000'000;
constexpr long POLL_NS = 10'000'000;
// Sent buffers that show the consumer is linked and reading.
constexpr std::uint64_t READING_BUFFERS = 3;
constexpr std::chrono::seconds STOP_LIMIT{5};

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    // _exit writes out no stdio buffers, so figures already printed to a pipe or file would be
    // lost without this.
    std::fflush(stdout);
    _exit(1);
}

template <class Condition>
bool wait_for(Condition condition)
{
    const std::uint64_t give_up = monotonic_ns() + DEADLINE_NS;
    // The condition is tried before the clock, so one that already holds returns without a pause.
    while (!condition()) {
        if (monotonic_ns() > give_up)
            return false;
        const timespec pause{0, POLL_NS};
        nanosleep(&pause, nullptr);
    }
    return true;
}

std::string on_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    fail(name + " is not installed (tools/ensure-deps installs it)");
}

}  // namespace

void wait_for_camera_node()
{
    if (!wait_for([] { return pipewire_test::node_offered(); }))
        fail("the camera was not offered to PipeWire within 10 s: no daemon? "
             "(tools/bench runs this benchmark in tools/pipewire-session)");
}

PipeWireConsumer::PipeWireConsumer()
{
    // Read before the child starts, so buffers sent to an earlier consumer do not count: with 40
    // sent by now, the wait ends at 43.
    const std::uint64_t before = pipewire_test::buffers_sent();
    child_ = start_child({on_path(CONSUMER), "-q", "pipewiresrc", "target-object=marvolin2", "!",
                          "video/x-raw,format=GRAY8", "!", "fakesink"},
                         "/", {});
    if (!wait_for([&] { return pipewire_test::buffers_sent() >= before + READING_BUFFERS; }))
        fail("the PipeWire consumer got no buffers within 10 s");
}

PipeWireConsumer::~PipeWireConsumer()
{
    kill(child_.pid, SIGINT);
    wait_for_child(child_, STOP_LIMIT);
    close(child_.output);
}

}  // namespace bench
