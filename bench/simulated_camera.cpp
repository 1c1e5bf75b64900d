/*
 * Wraps the sim_camera helpers, which return a reason as text: an empty one means success, any
 * other goes to stderr and ends the process with status 1, so callers check nothing.
 */
#include "bench/simulated_camera.h"

#include <cstdio>
#include <cstdlib>

#include "tests/support/simulated_camera.h"

namespace bench {
namespace {

[[noreturn]] void give_up(const std::string& why)
{
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    std::exit(1);
}

}  // namespace

sim::PrinterBus* open_simulated_bus(const std::string& options)
{
    if (const std::string why = sim_camera::open_simulated_port(options); !why.empty())
        give_up(why);
    return sim_camera::simulated_bus();
}

void use_camera_format(CameraFormat f)
{
    if (const std::string why = sim_camera::start_camera(f); !why.empty())
        give_up(why);
}

}  // namespace bench
