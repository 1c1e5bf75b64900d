/*
 * Follows the driver from the open to the port: which settings an open takes and what it prints
 * when it refuses one, which control requests yield a selector, and what that selector then
 * reaches. Most tests go through request_gate, which has closed its handle by the time it returns,
 * so their port reads and writes rest on the gate alone. The setting, the FASTIO variable and the
 * driver's state belong to the whole process; the fixture resets the driver around each test, and
 * the tests that set the variable unset it at their end.
 */
#include <gtest/gtest.h>

#include <errno.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fastio/ppdev_ports.h"
#include "platform/os2/doscalls.h"
#include "sim/printer_bus.h"
#include "tests/hooks/fastio_test_hooks.h"
#include "tests/platform/fastio/driver_client.h"
#include "tests/support/text_lines.h"

namespace {

using namespace fastio_testing;
using text_lines::lines_of;

// For the tests that need an open to succeed on any machine, with or without a parallel port.
constexpr const char* SIM = "sim,bidir=0,pace=fast";

// Counts newlines only, wherever they stand: "a\n" passes, an empty text or "a\nb\n" does not.
bool one_line(const std::string& text) { return !text.empty() && std::count(text.begin(), text.end(), '\n') == 1; }

class Driver : public DriverTest {};

TEST_F(Driver, AnUnknownSettingIsRefusedWithTheAcceptedOnes)
{
    FARPTR48 gate{};
    std::string errors;
    EXPECT_EQ(request_gate("bogus", &gate, &errors), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(one_line(errors)) << errors;
    EXPECT_NE(errors.find("\"bogus\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("auto, direct, ppdev or sim"), std::string::npos) << errors;
    // request_gate writes the gate only on success, so the zero it started with must still be
    // there.
    EXPECT_EQ(gate.selector, 0) << "no gate without the driver";
}

TEST_F(Driver, ABadSimOptionGivesTheParsersReason)
{
    FARPTR48 gate{};
    std::string errors;
    EXPECT_EQ(request_gate("sim,bidir=7", &gate, &errors), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(one_line(errors)) << errors;
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix without scanning the rest.
    EXPECT_EQ(errors.rfind("fastio: FASTIO=sim: ", 0), 0u) << errors;
    // The literal already counts the closing newline, so a longer text has at least one character
    // of reason.
    EXPECT_GT(errors.size(), std::string("fastio: FASTIO=sim: \n").size()) << "a reason follows";
    EXPECT_EQ(fastio_test::sim_bus(), nullptr);
}

TEST_F(Driver, PpdevWithoutAParallelPortIsNotFound)
{
    if (!fastio::find_ppdev_ports().empty())
        GTEST_SKIP() << "this machine has a parallel port at a printer-port address";
    FARPTR48 gate{};
    std::string errors;
    EXPECT_EQ(request_gate("ppdev", &gate, &errors), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(one_line(errors)) << errors;
    EXPECT_NE(errors.find("modprobe"), std::string::npos) << "names the remedy: " << errors;
}

// Without a parallel port, FASTIO unset (or auto) is direct access; where
// that fails too, each try gets its line, then how to run without a camera.
TEST_F(Driver, AutoWithoutAParallelPortTriesDirectAndExplainsEachTry)
{
    if (!fastio::find_ppdev_ports().empty())
        GTEST_SKIP() << "this machine has a parallel port at a printer-port address";
    FARPTR48 direct_gate{};
    std::string direct_errors;
    // What direct access answers depends on the machine's kernel and rights, so it is asked first
    // and serves as the expected result for auto.
    const APIRET direct = request_gate("direct", &direct_gate, &direct_errors);
    // The loop must not find a backend that the direct request may have set up.
    fastio_test::reset_driver();
    for (const char* setting : {"auto", ""}) {
        FARPTR48 gate{};
        fastio_test::set_setting("");
        setenv("FASTIO", setting, 1);  // empty: as if unset
        ::testing::internal::CaptureStderr();
        // The overload without a setting is needed here: the other one would store a setting, and
        // FASTIO would not be what decides.
        EXPECT_EQ(request_gate(&gate), direct) << '"' << setting << '"';
        const std::string errors = ::testing::internal::GetCapturedStderr();
        if (direct == NO_ERROR) {
            EXPECT_EQ(errors, "") << '"' << setting << '"';
        } else {
            const std::vector<std::string> lines = lines_of(errors);
            // Fatal on a wrong count, as the checks below index all four lines: the heading, one
            // line for each try, and the hint.
            ASSERT_EQ(lines.size(), 4u) << errors;
            EXPECT_EQ(lines[0], "fastio: no access to the printer ports; tried ppdev, then direct:");
            EXPECT_EQ(lines[1].rfind("fastio: ppdev: no /dev/parportN at 0x378, 0x278 or 0x3BC; load the drivers", 0),
                      0u)
                << lines[1];
            EXPECT_EQ(lines[2].rfind("fastio: direct: ", 0), 0u) << lines[2];
            EXPECT_EQ(lines[2].find("FASTIO=ppdev"), std::string::npos) << "ppdev was just found missing";
            EXPECT_EQ(lines[3], std::string("fastio: to try the program without a camera: FASTIO=sim ") +
                                    program_invocation_name);
        }
        fastio_test::reset_driver();
    }
    unsetenv("FASTIO");
}

TEST_F(Driver, TheEnvironmentVariableIsTheSettingWhenNoneIsGiven)
{
    fastio_test::set_setting("");
    // A bad value comes first: the refusal can only stem from the variable, which shows that it is
    // read.
    setenv("FASTIO", "bogus", 1);
    FARPTR48 gate{};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(request_gate(&gate), ERROR_INVALID_PARAMETER);
    ::testing::internal::GetCapturedStderr();

    // No reset in between: a refused open must not keep the next one from seeing the changed
    // variable.
    setenv("FASTIO", SIM, 1);
    EXPECT_EQ(request_gate(&gate), NO_ERROR);
    EXPECT_NE(fastio_test::sim_bus(), nullptr);
    unsetenv("FASTIO");
}

// One control request and the code it must return; without with_data the buffer pointer is null
// while data_bytes is passed unchanged.
struct request_case {
    ULONG category, function, data_bytes;
    bool with_data;
    APIRET expected;
};

TEST_F(Driver, OnlyTheGateRequestWithRoomForASelectorIsAnswered)
{
    fastio_test::set_setting(SIM);
    // Each of the first four differs in a single field from the accepted fifth, so the code
    // returned belongs to that field. The last shows that a larger buffer is accepted too.
    const request_case cases[] = {
        {0x75, 0x64, 2, true, ERROR_INVALID_CATEGORY},
        {0x76, 0x63, 2, true, ERROR_INVALID_FUNCTION},
        {0x76, 0x64, 1, true, ERROR_INVALID_PARAMETER},
        {0x76, 0x64, 2, false, ERROR_INVALID_PARAMETER},
        {0x76, 0x64, 2, true, NO_ERROR},
        {0x76, 0x64, 4, true, NO_ERROR},
    };
    for (const request_case& c : cases) {
        HFILE driver = 0;
        ULONG action = 0;
        // Opened by hand, since request_gate fixes the category, function and length that vary
        // here.
        ASSERT_EQ(DosOpen(FASTIO_DEVICE_NAME, &driver, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                          OPEN_SHARE_DENYNONE | OPEN_ACCESS_READWRITE, nullptr),
                  NO_ERROR);
        // The second word is a guard: with data_bytes 4 the driver may write over it, and 0xEEEE
        // must survive all the same.
        USHORT data[2] = {0, 0xEEEE};
        ULONG length = 0;
        EXPECT_EQ(DosDevIOCtl(driver, c.category, c.function, nullptr, 0, nullptr, c.with_data ? data : nullptr,
                              c.data_bytes, &length),
                  c.expected)
            << std::hex << c.category << "/" << c.function << " into " << c.data_bytes;
        if (c.expected == NO_ERROR) {
            EXPECT_NE(data[0], 0) << "a selector is never 0";
            EXPECT_EQ(data[1], 0xEEEE) << "only two bytes are written";
            EXPECT_EQ(length, 2u);
        } else {
            EXPECT_EQ(data[0], 0);
        }
        EXPECT_EQ(DosClose(driver), NO_ERROR);
    }
}

TEST_F(Driver, TheGateOutlivesTheHandleAndTheSameSettingSharesIt)
{
    FARPTR48 first{};
    std::string errors;
    ASSERT_EQ(request_gate(SIM, &first, &errors), NO_ERROR) << errors;
    sim::PrinterBus* bus = fastio_test::sim_bus();
    ASSERT_NE(bus, nullptr);
    write_port(first, DATA, 0x5A);  // the handle is closed by now
    EXPECT_EQ(read_port(first, DATA), 0x5Au);

    FARPTR48 second{};
    ASSERT_EQ(request_gate(SIM, &second, &errors), NO_ERROR) << errors;
    // Same selector, same bus, and the byte written before the second request still readable: that
    // request neither built a new backend nor cleared the old one.
    EXPECT_EQ(second.selector, first.selector);
    EXPECT_EQ(fastio_test::sim_bus(), bus);
    EXPECT_EQ(read_port(second, DATA), 0x5Au);
}

TEST_F(Driver, AnotherSettingGetsAGateOfItsOwnAndTheFirstStaysUsable)
{
    FARPTR48 first{};
    FARPTR48 second{};
    std::string errors;
    ASSERT_EQ(request_gate(SIM, &first, &errors), NO_ERROR) << errors;
    ASSERT_EQ(request_gate("sim,bidir=0,pace=fast,camera=none", &second, &errors), NO_ERROR) << errors;
    EXPECT_NE(first.selector, second.selector);
    // Both writes come before both reads: if the gates shared their ports, the first would read
    // back 0x22.
    write_port(first, DATA, 0x11);
    write_port(second, DATA, 0x22);
    EXPECT_EQ(read_port(first, DATA), 0x11u) << "each gate reaches its own ports";
    EXPECT_EQ(read_port(second, DATA), 0x22u);
}

TEST_F(Driver, SelectorsNeverHandedOutReadAllOnes)
{
    FARPTR48 gate{};
    std::string errors;
    ASSERT_EQ(request_gate(SIM, &gate, &errors), NO_ERROR) << errors;
    for (unsigned slot = 0; slot < FASTIO_GATE_SLOTS; ++slot) {
        // The slot number sits above the selector's low three bits, so slot 2 gives selector 16.
        // Slot 0 gives selector 0, which covers a gate that was never filled in.
        const FARPTR48 other{0, static_cast<USHORT>(slot << 3)};
        // Leaves out the slot of the live gate; the modulo brings a selector whose upper bits
        // exceed the slot count back to its slot.
        if ((other.selector >> 3) % FASTIO_GATE_SLOTS == (gate.selector >> 3) % FASTIO_GATE_SLOTS)
            continue;
        write_port(other, DATA, 0x00);
        // Even the 8-bit read fills the whole ULONG with ones, not just its low byte.
        EXPECT_EQ(read_port(other, DATA), 0xFFFFFFFFu) << slot;
        EXPECT_EQ(read_port(other, STATUS, GATE_READ_32), 0xFFFFFFFFu) << slot;
    }
    fastio_test::reset_driver();
    EXPECT_EQ(read_port(gate, DATA), 0xFFFFFFFFu) << "a forgotten backend is not reached any more";
}

}  // namespace
