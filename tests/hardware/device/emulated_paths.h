// Where the emulated machine's files live. The parport driver's entries under
// /proc/sys/dev/parport and the device files /dev/parportN are looked up
// under the directory EMULATED_PARPORT_ROOT names, and so are the cameras on
// the ports (cameras/); every other path is left as it is.
#pragma once

#include <cstddef>
#include <string>

namespace emulated {

constexpr std::size_t PATH_BYTES = 4096;

// True when the emulation is on (EMULATED_PARPORT_ROOT set).
bool emulating_parports();

// True when path is one of the emulated kernel's, with the path to use
// instead in `out`.
bool redirected(const char* path, char (&out)[PATH_BYTES]);

// True for "/dev/parportN", with N.
bool is_parport_device(const char* path, unsigned* number);

// The base address the emulated kernel lists for parportN, or false.
bool parport_base(unsigned number, unsigned* base);

// Where the camera on parportN is kept (cameras/parportN under the root),
// and the options the machine gave that camera, if it gave it any
// (cameras/parportN.options).
std::string camera_path(unsigned number);
bool camera_options(unsigned number, std::string* options);

}  // namespace emulated
