// A camera that goes away and comes back: after N frames, on request, and
// S seconds later on a fake clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "fake_clock.h"
#include "host_link.h"
#include "sim/printer_bus.h"

namespace {

const host::Format SMALL{80, 60, 4};

// Whether the camera on the link is there at all, seen as a host sees it.
void expect_gone(host::Link& link)
{
    EXPECT_EQ(link.presence_changes(), 0);
    EXPECT_FALSE(link.status() & host::ACK);
    link.reset();
    EXPECT_FALSE(link.send(host::CMD_FRAME));
}

void expect_answering(host::Link& link)
{
    const int changes = link.presence_changes();
    EXPECT_GE(changes, 4);
    EXPECT_LE(changes, 14);
    EXPECT_TRUE(host::apply_settings(link, SMALL, 135, 200, 128));
    EXPECT_TRUE(host::scan(link, SMALL).has_value());
}

TEST(Unplug, StopsAnsweringAfterNFrames)
{
    sim::PrinterBus bus(options_from("pace=fast,scene=ramp,unplug=2"));
    host::Link link{bus, 0x378};
    ASSERT_TRUE(host::apply_settings(link, SMALL, 135, 200, 128));
    ASSERT_TRUE(host::scan(link, SMALL).has_value());
    const auto last = host::scan(link, SMALL);
    ASSERT_TRUE(last.has_value());
    // The camera goes only after the host has read the frame's last nibble.
    EXPECT_EQ(last->back(), (SMALL.width - 1 + SMALL.height - 1) % 16);
    EXPECT_FALSE(link.send(host::CMD_FRAME)) << "the third frame command was acknowledged";
    expect_gone(link);
    EXPECT_EQ(bus.counters().frames_completed, 2u);
    EXPECT_EQ(bus.counters().frames_started, 2u);
}

TEST(Unplug, ReplugAfterSecondsOfClockTimeAsAfterPowerOn)
{
    FakeClock fake;
    sim::PrinterBus bus(options_from("pace=fast,scene=ramp,unplug=1,replug=0.5"), fake.clock());
    host::Link link{bus, 0x378};
    ASSERT_TRUE(host::apply_settings(link, SMALL, 60, 70, 80));
    ASSERT_TRUE(host::scan(link, SMALL).has_value());  // unplugged at its end
    fake.advance_seconds(0.49);
    expect_gone(link);
    fake.advance_seconds(0.02);
    link.status();  // the first access after the due time plugs it in
    const auto s = bus.camera_settings();
    EXPECT_EQ(s.brightness, 135);
    EXPECT_EQ(s.contrast, 200);
    EXPECT_EQ(s.white_balance, 128);
    EXPECT_EQ(s.lines, 0);
    expect_answering(link);
    // It goes away once only: frames go on past the count.
    EXPECT_TRUE(host::scan(link, SMALL).has_value());
    EXPECT_TRUE(host::scan(link, SMALL).has_value());
}

TEST(Unplug, ZeroFramesMeansAbsentFromTheStart)
{
    FakeClock fake;
    sim::PrinterBus bus(options_from("pace=fast,scene=ramp,unplug=0,replug=2"), fake.clock());
    host::Link link{bus, 0x378};
    expect_gone(link);
    fake.advance_seconds(2.0);
    expect_answering(link);
}

TEST(Unplug, OnRequestStopsAndResumes)
{
    sim::PrinterBus bus(options_from("pace=fast,scene=ramp"));
    host::Link link{bus, 0x378};
    ASSERT_TRUE(host::apply_settings(link, SMALL, 135, 200, 128));
    bus.set_camera_answering(false);
    expect_gone(link);
    bus.set_camera_answering(true);
    expect_answering(link);
}

TEST(Unplug, RequestMidFrameLosesTheFrame)
{
    sim::PrinterBus bus(options_from("pace=fast,scene=ramp"));
    host::Link link{bus, 0x378};
    ASSERT_TRUE(host::apply_settings(link, SMALL, 135, 200, 128));
    ASSERT_TRUE(link.command(host::CMD_FRAME, SMALL.mode()));
    ASSERT_TRUE(link.read_pair().has_value());
    bus.set_camera_answering(false);
    EXPECT_FALSE(link.read_pair().has_value());
    bus.set_camera_answering(true);
    // Back in its command state: after the host's reset the next frame
    // starts from its first byte.
    link.reset();
    EXPECT_TRUE(host::scan(link, SMALL).has_value());
    EXPECT_EQ(bus.counters().frames_completed, 1u);
}

TEST(Unplug, RequestedUnplugAlsoReplugsAfterSeconds)
{
    FakeClock fake;
    sim::PrinterBus bus(options_from("pace=fast,scene=ramp,replug=1.5"), fake.clock());
    host::Link link{bus, 0x378};
    bus.set_camera_answering(false);
    expect_gone(link);
    fake.advance_seconds(1.0);
    expect_gone(link);
    fake.advance_seconds(0.6);
    expect_answering(link);
}

// Bytes of a frame the host gets before the camera stops answering.
int bytes_before_silence(host::Link& link, int limit)
{
    int bytes = 0;
    while (bytes < limit && link.read_pair())
        ++bytes;
    return bytes;
}

struct CutCase {
    const char* unplug;
    int whole_frames;  // delivered before the cut one
    int bytes_of_cut_frame;
};

// 80 x 60 at 4 bits per pixel: 2,400 bytes a frame.
const CutCase CUT_CASES[] = {
    {"1.5", 1, 1200},  {"1.0", 1, 0},    {"1.999", 1, 2397},
    {"0.25", 0, 600},  {"3.0001", 3, 0},
};

TEST(Unplug, WithinAFrameAfterItsFractionOfBytes)
{
    for (const CutCase& c : CUT_CASES) {
        SCOPED_TRACE(std::string("unplug=") + c.unplug);
        sim::PrinterBus bus(options_from(std::string("pace=fast,scene=ramp,unplug=") + c.unplug));
        host::Link link{bus, 0x378};
        ASSERT_TRUE(host::apply_settings(link, SMALL, 135, 200, 128));
        for (int i = 0; i < c.whole_frames; ++i)
            ASSERT_TRUE(host::scan(link, SMALL).has_value());
        // The frame command is answered; the frame stops short.
        ASSERT_TRUE(link.command(host::CMD_FRAME, SMALL.mode()));
        EXPECT_EQ(bytes_before_silence(link, SMALL.frame_bytes()), c.bytes_of_cut_frame);
        expect_gone(link);
        const sim::Counters counted = bus.counters();
        EXPECT_EQ(counted.frames_completed, std::uint64_t(c.whole_frames));
        EXPECT_EQ(counted.frames_started, std::uint64_t(c.whole_frames) + 1);
        EXPECT_EQ(counted.bytes_to_host, std::uint64_t(c.whole_frames * SMALL.frame_bytes() + c.bytes_of_cut_frame));
        EXPECT_EQ(counted.protocol_errors, 0u);
    }
}

TEST(Unplug, TheLastByteBeforeACutArrivesWhole)
{
    sim::PrinterBus bus(options_from("pace=fast,scene=ramp,unplug=0.5"));
    host::Link link{bus, 0x378};
    ASSERT_TRUE(host::apply_settings(link, SMALL, 135, 200, 128));
    ASSERT_TRUE(link.command(host::CMD_FRAME, SMALL.mode()));
    std::optional<std::uint8_t> last;
    for (int i = 0; i < 1200; ++i)
        last = link.read_pair();
    ASSERT_TRUE(last.has_value());
    // Byte 1199 carries pixels 2398 and 2399: row 29, columns 78 and 79.
    EXPECT_EQ((16 - (*last >> 4)) & 15, (29 + 78) % 16);
    EXPECT_EQ((16 - (*last & 15)) & 15, (29 + 79) % 16);
    EXPECT_FALSE(link.read_pair().has_value());
}

TEST(Unplug, ACutFrameIsCutOnceAndTheCameraComesBack)
{
    FakeClock fake;
    sim::PrinterBus bus(options_from("pace=fast,scene=ramp,unplug=1.5,replug=0.5"), fake.clock());
    host::Link link{bus, 0x378};
    ASSERT_TRUE(host::apply_settings(link, SMALL, 135, 200, 128));
    ASSERT_TRUE(host::scan(link, SMALL).has_value());
    ASSERT_TRUE(link.command(host::CMD_FRAME, SMALL.mode()));
    EXPECT_EQ(bytes_before_silence(link, SMALL.frame_bytes()), 1200);
    fake.advance_seconds(0.6);
    expect_answering(link);
    EXPECT_TRUE(host::scan(link, SMALL).has_value());
    EXPECT_EQ(bus.counters().frames_completed, 3u);
}

TEST(Unplug, NoCameraAnywhereStaysAbsentOnRequest)
{
    sim::PrinterBus bus(options_from("pace=fast,camera=none"));
    bus.set_camera_answering(true);
    for (std::uint16_t base : {0x378, 0x278, 0x3BC}) {
        host::Link link{bus, base};
        expect_gone(link);
    }
}

}  // namespace
