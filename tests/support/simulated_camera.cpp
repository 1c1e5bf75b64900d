/*
 * Builds and tears down the process-wide state that the camera driver works on, with the port
 * served by a simulated bus. A caller opens the port first, since start_camera claims the camera
 * and sends its settings over that bus. The camera record and the frame buffer are globals, so
 * making a new one frees the one before, and release_camera leaves both pointers null. Steps that
 * can fail return their reason as text, and an empty string means success.
 */
#include "tests/support/simulated_camera.h"

#include <cstdlib>

#include "camera/link.h"
#include "camera/port_access.h"
#include "camera/scan.h"
#include "core/camera_record.h"
#include "core/frame_buffer.h"
#include "sim/printer_bus.h"
#include "tests/hooks/fastio_test_hooks.h"

namespace sim_camera {
namespace {

constexpr int DEFAULT_BRIGHTNESS = 135;
constexpr int DEFAULT_CONTRAST = 200;
constexpr int DEFAULT_WHITE_BALANCE = 128;
constexpr int PORT_MODE_FIRST = 1;
constexpr int EXPOSURE = 50;

}  // namespace

std::string open_simulated_port(const std::string& options)
{
    fastio_test::reset_driver();
    fastio_test::set_setting("sim," + options);
    if (const std::uint32_t rc = io_init(); rc != 0)
        return "io_init gave " + std::to_string(rc) + " for FASTIO=sim," + options;
    if (simulated_bus() == nullptr)
        return "no simulated bus behind FASTIO=sim," + options;
    return {};
}

sim::PrinterBus* simulated_bus()
{
    return fastio_test::sim_bus();
}

void close_simulated_port()
{
    qc_link_revive();
    fastio_test::set_setting("");
    fastio_test::reset_driver();
}

void make_camera_record(CameraFormat format, std::int16_t port)
{
    delete camera;
    camera = new qcam_record();
    camera->width = format.width;
    camera->height = format.height;
    camera->bpp = format.bpp;
    camera->contrast = DEFAULT_CONTRAST;
    camera->brightness = DEFAULT_BRIGHTNESS;
    camera->whitebal = DEFAULT_WHITE_BALANCE;
    camera->port = port;
    camera->port_mode = PORT_MODE_FIRST;
    camera->exposure = EXPOSURE;
}

void make_frame_buffer(CameraFormat format)
{
    std::free(frame_buffer);
    // One byte for each pixel whatever the bpp, so 160 x 120 takes 19200 bytes. It comes from
    // calloc because its owners give it back with std::free.
    frame_buffer = static_cast<unsigned char*>(
        std::calloc(static_cast<std::size_t>(format.width) * static_cast<std::size_t>(format.height), 1));
}

std::string start_camera(CameraFormat format, std::int16_t port)
{
    release_camera();
    make_camera_record(format, port);
    make_frame_buffer(format);
    // Comes before the claim, so that a link failure left by an earlier camera is not mistaken for
    // one of this start at the qc_link_failed check below.
    qc_link_revive();
    if (qc_set_resolution(format.width, format.height) != 0)
        return "the camera driver refused " + format_name(format);
    if (qc_claim() != CLAIM_OK)
        return "the camera driver found no camera for " + format_name(format);
    qc_apply_settings();
    if (qc_link_failed)
        return "the simulated camera did not answer the settings";
    return {};
}

void release_camera()
{
    // The two were allocated differently, hence free for one and delete for the other. Null
    // pointers make a second call do nothing.
    std::free(frame_buffer);
    frame_buffer = nullptr;
    delete camera;
    camera = nullptr;
}

std::string protocol_errors()
{
    const sim::PrinterBus* bus = simulated_bus();
    if (bus == nullptr)
        return {};
    const std::uint64_t errors = bus->protocol_errors_since_start();
    if (errors == 0)
        return {};
    return "the simulated camera counted " + std::to_string(errors) +
           " protocol errors (FASTIO=sim,...,log=PATH writes each one as a \"protocol ...\" line)";
}

}  // namespace sim_camera
