// The fixture of the camera tests: a fresh camera record at port 0x378 with
// the built-in defaults, a fake port behind the gate and a fake millisecond
// clock that advances 1 ms at every query, so no test waits for real time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "camera/link.h"
#include "core/camera_record.h"
#include "tests/camera/fake_port.h"
#include "tests/hooks/os2_test_hooks.h"

namespace camera_test {

// A new process-wide camera record with the built-in defaults (160 x 120 at
// 4 bits per pixel, transfer mode 4) at the given port.
inline void make_default_camera(std::int16_t port)
{
    camera = new qcam_record();
    camera->width = 160;
    camera->height = 120;
    camera->bpp = 4;
    camera->transfer_mode = 4;
    camera->contrast = 200;
    camera->brightness = 135;
    camera->whitebal = 128;
    camera->port = port;
    camera->port_mode = 1;
    camera->exposure = 50;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        make_default_camera(0x378);
        qc_link_revive();
        os2_test::set_ms_count([this] {
            ++clock_queries;
            return clock_ms++;
        });
    }

    void TearDown() override
    {
        os2_test::set_ms_count({});
        qc_link_revive();
        delete camera;
        camera = nullptr;
    }

    FakePort port;
    ULONG clock_ms = 0;
    unsigned clock_queries = 0;
};

}  // namespace camera_test
