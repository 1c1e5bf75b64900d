// Which camera this process shows, for the names the platform gives what it
// offers other programs: the program tells it once the camera answers, and
// the PipeWire node is then "marvolin2-0x378", described as "QuickCam on
// 0x378", so that the viewers of two cameras can be told apart. The
// camera's port is all the program hands over; one call, before the display
// starts, read from any thread afterwards.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform_base {

namespace camera_identity_detail {
inline std::atomic<std::uint16_t> port{0};
}  // namespace camera_identity_detail

// The printer port (its base address) the camera answers on.
inline void set_camera_port(std::uint16_t port)
{
    camera_identity_detail::port.store(port, std::memory_order_relaxed);
}

// 0 until the program has told it.
inline std::uint16_t camera_port()
{
    return camera_identity_detail::port.load(std::memory_order_relaxed);
}

}  // namespace platform_base
