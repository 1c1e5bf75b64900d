// The camera checks what the host sends: each thing a camera could not take
// is one "protocol ..." line in the log and one count, and the camera goes on
// as it would have anyway. The link as the program drives it gives none.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "host_link.h"
#include "logged_camera.h"
#include "sim/printer_bus.h"

namespace {

const host::Format FORMATS[] = {
    {80, 60, 4}, {80, 60, 6}, {160, 120, 4}, {160, 120, 6}, {320, 240, 4}, {320, 240, 6},
};

struct MisdeedCase {
    const char* name;
    std::function<void(host::Link&)> host_does;
    std::vector<std::string> protocol;  // the lines it must log, in order
};

const MisdeedCase MISDEEDS[] = {
    {"a parameter taken as a command: one byte out of step",
     [](host::Link& l) {
         ASSERT_TRUE(l.send(135));  // brightness without its command
         ASSERT_TRUE(l.command(host::CMD_CONTRAST, 200));
     },
     {"protocol unknown command 135", "protocol unknown command 200"}},
    {"a nibble asked for outside a frame",
     [](host::Link& l) { ASSERT_TRUE(l.read_pair().has_value()); },
     {"protocol nibble asked for while no frame is being sent"}},
    {"a byte sent during a frame",
     [](host::Link& l) {
         ASSERT_TRUE(l.command(host::CMD_FRAME, 8));
         ASSERT_TRUE(l.read_pair().has_value());
         ASSERT_TRUE(l.send(host::CMD_BRIGHTNESS));
     },
     {"protocol byte 11 sent while a frame is being sent"}},
    {"a frame in a mode that is no transfer mode",
     [](host::Link& l) { ASSERT_TRUE(l.command(host::CMD_FRAME, 25)); },
     {"protocol frame asked for in transfer mode 25, which is none of 0, 2, 4, 6, 8, 10"}},
    {"a frame in a mode whose field is smaller than the lines sent",
     [](host::Link& l) {
         ASSERT_TRUE(l.command(host::CMD_LINES, 240));
         ASSERT_TRUE(l.command(host::CMD_LINE_LENGTH, 160));
         ASSERT_TRUE(l.command(host::CMD_FRAME, 4));
     },
     {"protocol frame asked for in transfer mode 4 (160 x 120) after 240 lines of 320 pixels"}},
    {"a frame at 6 bits per pixel after a line length for 4",
     [](host::Link& l) {
         ASSERT_TRUE(l.command(host::CMD_LINES, 120));
         ASSERT_TRUE(l.command(host::CMD_LINE_LENGTH, 80));
         ASSERT_TRUE(l.command(host::CMD_FRAME, 6));
     },
     {"protocol frame asked for in transfer mode 6 (160 x 120) after 120 lines of 320 pixels"}},
};

TEST_F(LoggedCamera, EachMisdeedIsOneLineAndOneCount)
{
    for (const MisdeedCase& c : MISDEEDS) {
        SCOPED_TRACE(c.name);
        link.reset();
        bus.reset_counters();
        const std::size_t logged_before = protocol_lines(log_lines()).size();
        c.host_does(link);
        const std::vector<std::string> all = protocol_lines(log_lines());
        const std::vector<std::string> logged(all.begin() + std::ptrdiff_t(logged_before), all.end());
        EXPECT_EQ(logged, c.protocol);
        EXPECT_EQ(bus.counters().protocol_errors, c.protocol.size());
    }
}

TEST_F(LoggedCamera, TheLinkResetsTestByteIsNoByteSent)
{
    // The reset puts 0x75 on the lines while the camera is held in reset;
    // a handshake after it asks for a nibble rather than sending 117.
    link.reset();
    ASSERT_TRUE(link.read_pair().has_value());
    EXPECT_EQ(protocol_lines(log_lines()),
              (std::vector<std::string>{"protocol nibble asked for while no frame is being sent"}));
}

TEST_F(LoggedCamera, ACameraOutOfStepStillAnswersAsBefore)
{
    link.reset();
    ASSERT_TRUE(link.send(135));
    // 11 is taken as 135's parameter, 60 as a command, 25 as its parameter.
    ASSERT_TRUE(link.command(host::CMD_BRIGHTNESS, 60));
    ASSERT_TRUE(link.send(25));
    EXPECT_EQ(bus.camera_settings().brightness, 135);  // untouched
    // Back in step after a reset: the next command lands.
    link.reset();
    ASSERT_TRUE(link.command(host::CMD_BRIGHTNESS, 60));
    EXPECT_EQ(bus.camera_settings().brightness, 60);
    EXPECT_EQ(bus.counters().protocol_errors, 2u);
}

TEST_F(LoggedCamera, TheProgramsOwnTrafficIsNoMisdeed)
{
    for (const host::Format& f : FORMATS) {
        SCOPED_TRACE(testing::Message() << f.width << "x" << f.height << "x" << f.bpp);
        // Brightness 11 and 7 repeat command bytes as parameters; the byte
        // after a frame's last nibble is a command again.
        ASSERT_TRUE(host::apply_settings(link, f, 11, 7, 255));
        ASSERT_TRUE(host::scan(link, f).has_value());
        ASSERT_TRUE(link.command(host::CMD_FRAME, f.mode()));
        for (int i = 0; i < f.frame_bytes(); ++i)
            ASSERT_TRUE(link.read_pair().has_value());
        ASSERT_TRUE(link.command(host::CMD_CONTRAST, 7));
        link.reset();
    }
    // A reset halfway through a command or a frame abandons it; no misdeed.
    ASSERT_TRUE(link.send(host::CMD_BRIGHTNESS));
    link.reset();
    ASSERT_TRUE(link.command(host::CMD_FRAME, FORMATS[std::size(FORMATS) - 1].mode()));
    ASSERT_TRUE(link.read_pair().has_value());
    link.reset();
    EXPECT_EQ(bus.counters().protocol_errors, 0u);
    EXPECT_EQ(protocol_lines(log_lines()), std::vector<std::string>{});
}

TEST(Protocol, ACameraThatIsNotAnsweringChecksNothing)
{
    sim::PrinterBus bus(options_from("pace=fast,unplug=0"));
    host::Link link{bus, 0x378};
    link.reset();
    EXPECT_FALSE(link.read_pair().has_value());
    EXPECT_FALSE(link.send(135));
    EXPECT_EQ(bus.counters().protocol_errors, 0u);
}

}  // namespace
