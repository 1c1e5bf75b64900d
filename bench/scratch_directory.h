// A fresh directory for one program run, removed with everything in it when
// the object goes; it can hold the configuration file for a camera format.
#pragma once

#include <string>

#include "tests/support/camera_formats.h"

namespace bench {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }
    // marvolin2.conf for the camera at 0x378 in this format, and the lines
    // given.
    void write_config(sim_camera::CameraFormat f, const std::string& more = "") const;

private:
    std::string path_;
};

}  // namespace bench
