// The kernel's ppdev driver behind each open of an emulated /dev/parportN,
// request by request as drivers/char/ppdev.c answers them, over parport_pc
// ports, each with a simulated camera of its own kept in the machine's
// files (camera_file.h), so that every program meets the same camera. The
// program that first opens a port makes its camera: with the options the
// machine gave that port (cameras/parportN.options), else those of
// EMULATED_PARPORT_CAMERA (sim options as after "FASTIO=sim,"; the camera
// is there when camera= names this port's base).
//
// Between programs the device files themselves carry what the kernel shares:
// registering a device on the port is a lock on the file (shared, or
// exclusive after PPEXCL, neither waiting: the kernel refuses with ENXIO),
// and a claim is a lock of its open file that waits until the holder
// releases it, as PPCLAIM sleeps; a signal ends the wait with EINTR. Closing
// the last descriptor of an open ends both, as the kernel releases a port
// whose program forgot to or died.
#pragma once

namespace emulated {

// After a successful open of parportN: the descriptor becomes an emulated
// ppdev device.
void device_opened(int fd, unsigned number);
bool is_device(int fd);
// A request on an emulated device: the result and errno the kernel gives.
int device_request(int fd, unsigned long request, void* argument);
// Before the descriptor is closed.
void device_closing(int fd);

}  // namespace emulated
