#include "bench/simulated_camera.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "camera/link.h"
#include "camera/port_access.h"
#include "camera/scan.h"
#include "core/camera_record.h"
#include "core/frame_buffer.h"
#include "platform/fastio/fastio_test_hooks.h"

namespace bench {
namespace {

constexpr std::int16_t CAMERA_PORT = 0x378;
constexpr int DEFAULT_BRIGHTNESS = 135;
constexpr int DEFAULT_CONTRAST = 200;
constexpr int DEFAULT_WHITE_BALANCE = 128;
constexpr int PORT_MODE_FIRST = 1;

std::vector<unsigned char> pixels;

[[noreturn]] void give_up(const std::string& why)
{
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    std::exit(1);
}

}  // namespace

sim::PrinterBus* open_simulated_bus(const std::string& options)
{
    fastio_test::reset_driver();
    fastio_test::set_setting("sim," + options);
    if (const std::uint32_t rc = io_init(); rc != 0)
        give_up("io_init gave " + std::to_string(rc) + " for FASTIO=sim," + options);
    sim::PrinterBus* bus = fastio_test::sim_bus();
    if (bus == nullptr)
        give_up("no simulated bus behind FASTIO=sim," + options);
    return bus;
}

void make_camera_record(CameraFormat f)
{
    if (camera == nullptr)
        camera = new qcam_record();
    camera->width = f.width;
    camera->height = f.height;
    camera->bpp = f.bpp;
    camera->contrast = DEFAULT_CONTRAST;
    camera->brightness = DEFAULT_BRIGHTNESS;
    camera->whitebal = DEFAULT_WHITE_BALANCE;
    camera->port = CAMERA_PORT;
    camera->port_mode = PORT_MODE_FIRST;
    pixels.assign(std::size_t(f.width) * std::size_t(f.height), 0);
    frame_buffer = pixels.data();
}

void use_camera_format(CameraFormat f)
{
    make_camera_record(f);
    if (qc_set_resolution(f.width, f.height) != 0 || qc_claim() != CLAIM_OK)
        give_up("the camera driver refused " + format_name(f));
    qc_apply_settings();
    if (qc_link_failed)
        give_up("the simulated camera did not answer");
}

}  // namespace bench
