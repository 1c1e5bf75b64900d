// The link seen from the host: resets, the two-phase handshake, commands and
// their parameters, and the log of all of them.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "host_link.h"
#include "logged_camera.h"
#include "sim/printer_bus.h"

namespace {

// One pass through link.reset() writes control 0x20, 0x0B and 0x0E. Bit 2 falls at 0x20, stays low
// at 0x0B and rises at 0x0E, so three control writes must count as one reset. A camera that
// counted each write with bit 2 low would report two.
TEST_F(LoggedCamera, EachResetSequenceIsOneReset)
{
    link.reset();
    EXPECT_EQ(bus.counters().resets, 1u);
    link.reset();
    link.reset();
    EXPECT_EQ(bus.counters().resets, 3u);
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"reset", "reset", "reset"}));
}

TEST_F(LoggedCamera, OnlyAFallOfControlBit2Resets)
{
    link.control(0x0E);  // from the power-on 0x0C: bit 2 stays high
    link.control(0x06);
    link.control(0x0E);
    EXPECT_EQ(bus.counters().resets, 0u);
    link.control(0x0B);  // falls
    link.control(0x03);  // stays low
    link.control(0x0B);
    EXPECT_EQ(bus.counters().resets, 1u);
}

// The strobe is control bit 3, so going from 0x0B to 0x03 is a strobe fall with bit 2 still low.
// Had the camera latched 11 there, the 25 sent later would become its parameter and brightness
// would read 25. Contrast 40 with brightness still at 135 shows that the byte was dropped.
TEST_F(LoggedCamera, StrobeMeansNothingWhileHeldInReset)
{
    link.control(0x0B);  // bit 2 low: reset, and held
    link.data(11);
    link.control(0x03);  // a strobe fall that would latch 11
    EXPECT_FALSE(link.status() & host::ACK);
    link.control(0x0B);
    link.control(host::CTL_REST);
    ASSERT_TRUE(link.command(25, 40));
    EXPECT_EQ(bus.camera_settings().contrast, 40);
    EXPECT_EQ(bus.camera_settings().brightness, 135);
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"reset", "25 40"}));
}

TEST_F(LoggedCamera, SettingsBurstArrivesAndIsLoggedInOrder)
{
    // At 6 bits per pixel line_length() is 160 / 4 = 40, hence the "19 40" lines below. The burst
    // sets brightness six times with 1 in between, and the last value, 44, has to win.
    const host::Format f{160, 120, 6};
    ASSERT_TRUE(host::apply_settings(link, f, 44, 0, 255));
    const std::vector<std::string> expected = {
        "reset", "11 44", "11 1",  "11 1",  "11 44", "11 44", "11 44", "17 120",
        "19 40", "17 120", "19 40", "13 1", "15 7", "25 0", "31 255"};
    EXPECT_EQ(log_lines(), expected);
    const auto s = bus.camera_settings();
    EXPECT_EQ(s.brightness, 44);
    EXPECT_EQ(s.contrast, 0);
    EXPECT_EQ(s.white_balance, 255);
    EXPECT_EQ(s.lines, 120);
    EXPECT_EQ(s.line_length, 40);
    EXPECT_EQ(bus.counters().commands, 14u);
}

// The handshake is spelled out here because send() would hide a late answer: its wait_ack() polls
// until the level comes. Here the first read of each phase must already show it, and further reads
// must not disturb it.
TEST_F(LoggedCamera, AcknowledgeFollowsTheStrobe)
{
    link.reset();
    link.data(11);
    link.data(11);
    link.control(host::CTL_STROBE_LOW);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(link.status() & host::ACK) << "read " << i << " in the first phase";
    link.control(host::CTL_REST);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(link.status() & host::ACK) << "read " << i << " in the second phase";
}

// If the camera dropped 99 without waiting for its parameter, 7 would be taken as CMD_FRAME and 11
// as its mode. The protocol line comes before "99 7" in the log because the pair is only complete
// once its parameter has arrived.
TEST_F(LoggedCamera, UnknownCommandIsAProtocolErrorAndStillTakesItsParameter)
{
    link.reset();
    ASSERT_TRUE(link.command(99, 7));  // a parameter 7 is no frame command
    ASSERT_TRUE(link.command(11, 50));
    EXPECT_EQ(bus.camera_settings().brightness, 50);
    EXPECT_EQ(bus.counters().frames_started, 0u);
    EXPECT_EQ(bus.counters().protocol_errors, 1u);
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"reset", "protocol unknown command 99", "99 7", "11 50"}));
}

// After send(25) the camera waits for a contrast value. If the reset left that pending, 11 would
// land in contrast and 60 would be read as a command.
TEST_F(LoggedCamera, ResetBetweenCommandAndParameterStartsAfresh)
{
    link.reset();
    ASSERT_TRUE(link.send(25));
    link.reset();
    ASSERT_TRUE(link.command(11, 60));
    EXPECT_EQ(bus.camera_settings().brightness, 60);
    EXPECT_EQ(bus.camera_settings().contrast, 200);  // power-on value, untouched
}

TEST_F(LoggedCamera, ResetAbandonsAFrameInProgress)
{
    link.reset();
    // Mode 8 is 80 x 60 at 4 bits, a frame of 2400 bytes, so ten pairs of nibbles stop far short
    // of its end.
    ASSERT_TRUE(link.command(host::CMD_FRAME, 8));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(link.read_pair().has_value());
    link.reset();
    ASSERT_TRUE(link.command(11, 70));
    EXPECT_EQ(bus.camera_settings().brightness, 70);
    const sim::Counters c = bus.counters();
    EXPECT_EQ(c.frames_started, 1u);
    EXPECT_EQ(c.frames_completed, 0u);
    EXPECT_EQ(c.bytes_to_host, 10u);
}

TEST(Link, CameraOnAnotherPortAnswersThere)
{
    sim::PrinterBus bus(options_from("pace=fast,camera=0x278"));
    host::Link camera{bus, 0x278}, empty{bus, 0x378};
    empty.reset();
    EXPECT_EQ(bus.counters().resets, 0u);
    camera.reset();
    ASSERT_TRUE(camera.command(31, 90));
    EXPECT_EQ(bus.camera_settings().white_balance, 90);
    EXPECT_EQ(bus.counters().resets, 1u);
}

}  // namespace
