#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/fastio/direct_transfer.h"
#include "platform/fastio/printer_ports.h"
#include "tests/hooks/fastio_test_hooks.h"
#include "tests/platform/fastio/driver_client.h"
#include "tests/platform/os2/child_process.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define HAS_PORT_INSTRUCTIONS 1
#endif

namespace {

using namespace fastio_testing;

class Direct : public DriverTest {};

struct register_case {
    USHORT address;
    unsigned width;
    bool printer_port;
};

// The nine registers of 0x378, 0x278 and 0x3BC, and nothing between them: a
// wide access counts only when every byte of it is one of them.
TEST(PrinterPortRegisters, AreTheNineOfTheThreePortsAndNoOther)
{
    const register_case cases[] = {
        {0x278, 1, true},  {0x27A, 1, true},  {0x27B, 1, false}, {0x277, 1, false}, {0x2F8, 1, false},
        {0x2FA, 1, false}, {0x374, 1, false}, {0x376, 1, false}, {0x377, 1, false}, {0x378, 1, true},
        {0x37A, 1, true},  {0x37B, 1, false}, {0x3BB, 1, false}, {0x3BC, 1, true},  {0x3BE, 1, true},
        {0x3BF, 1, false}, {0x0000, 1, false}, {0xFFFF, 1, false}, {0x379, 2, true}, {0x37A, 2, false},
        {0x378, 4, false}, {0x3BD, 2, true},  {0xFFFF, 2, false},
    };
    for (const register_case& c : cases)
        EXPECT_EQ(are_printer_port_registers(c.address, c.width), c.printer_port)
            << std::hex << c.address << " width " << std::dec << c.width;
}

#if HAS_PORT_INSTRUCTIONS

// What ioperm for the printer ports' range says (0 or its errno), asked in a
// child so that the test process gains nothing; as nobody when asked.
int ioperm_answer(bool as_nobody)
{
    return os2_testing::run_in_child([as_nobody] {
        if (as_nobody && !os2_testing::become_nobody())
            return 100;
        return ioperm(0x278, 0x3BE - 0x278 + 1, 1) == 0 ? 0 : errno;
    });
}

// In a child (as nobody when asked): the code of the open, and the driver's
// line on standard error in *errors.
int direct_open_in_child(bool as_nobody, std::string* errors)
{
    char pattern[] = "/tmp/fastio-errors-XXXXXX";
    const int file = mkstemp(pattern);
    if (file < 0)
        return -1;
    const int code = os2_testing::run_in_child([&] {
        if (as_nobody && !os2_testing::become_nobody())
            return 100;
        dup2(file, STDERR_FILENO);
        fastio_test::reset_driver();
        fastio_test::set_setting("direct");
        FARPTR48 gate{};
        return static_cast<int>(request_gate(&gate));
    });
    close(file);
    std::ifstream text(pattern);
    errors->assign(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>());
    unlink(pattern);
    return code;
}

TEST_F(Direct, RefusedWithoutTheRightToThePorts)
{
    const bool as_nobody = geteuid() == 0;
    const int answer = ioperm_answer(as_nobody);
    ASSERT_NE(answer, 100) << "could not become nobody";
    if (answer != EPERM)
        GTEST_SKIP() << "ioperm is not refused here but answers " << answer;
    std::string errors;
    EXPECT_EQ(direct_open_in_child(as_nobody, &errors), static_cast<int>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(errors,
              "fastio: direct port access refused (needs root or CAP_SYS_RAWIO); run as root, or use FASTIO=ppdev\n");
}

TEST_F(Direct, AKernelWithoutIopermIsSaidSo)
{
    if (ioperm_answer(false) != ENOSYS)
        GTEST_SKIP() << "this kernel has ioperm";
    std::string errors;
    EXPECT_EQ(direct_open_in_child(false, &errors), static_cast<int>(ERROR_OPEN_FAILED));
    EXPECT_EQ(errors, "fastio: this kernel offers no direct port access (no ioperm); use FASTIO=ppdev\n");
}

TEST_F(Direct, AddressesOutsideThePrinterPortsNeitherFaultNorAnswer)
{
    if (ioperm_answer(false) != 0)
        GTEST_SKIP() << "no right to the ports here";
    FARPTR48 gate{};
    std::string errors;
    ASSERT_EQ(request_gate("direct", &gate, &errors), NO_ERROR) << errors;
    // Each of these would be a general protection fault if it reached the port.
    const USHORT outside[] = {0x0000, 0x0080, 0x0277, 0x03BF, 0x03F8, 0xFFFF};
    for (USHORT port : outside) {
        write_port(gate, port, 0x00);
        write_port(gate, port, 0x00, GATE_WRITE_32);
        EXPECT_EQ(read_port(gate, port), 0xFFFFFFFFu) << std::hex << port;
    }
    EXPECT_LE(read_port(gate, 0x3BD, GATE_READ_16), 0xFFFFu) << "a 16-bit read that ends inside the range is done";
    EXPECT_EQ(read_port(gate, 0x3BE, GATE_READ_16), 0xFFFFFFFFu) << "one that runs past its end is not";
    EXPECT_EQ(read_port(gate, 0x276, GATE_READ_32), 0xFFFFFFFFu) << "nor one that starts before it";
}

// In a child without any port rights (no ioperm: this may be a kernel that
// has none), the transfer asked for an address between the printer ports
// answers without a fault: the refusal is decided before any port
// instruction. The same transfer for a printer-port register does fault
// there, so nothing but that decision kept the refused ones from the port.
struct refusal_case {
    USHORT port;
    USHORT code;
};

TEST(DirectTransfer, AnAddressBetweenThePrinterPortsIsRefusedBeforeAnyAccess)
{
    const refusal_case cases[] = {{0x376, GATE_WRITE_8}, {0x374, GATE_READ_8},  {0x2F8, GATE_READ_8},
                                  {0x2FA, GATE_WRITE_16}, {0x3BE, GATE_READ_32}, {0x277, GATE_WRITE_32}};
    char pattern[] = "/tmp/fastio-refusal-XXXXXX";
    const int file = mkstemp(pattern);
    ASSERT_GE(file, 0);
    const int status = os2_testing::run_in_child([&] {
        dup2(file, STDERR_FILENO);
        for (const refusal_case& c : cases)
            if (fastio::direct_transfer(nullptr, c.code, c.port, 0x5A) != (c.code <= GATE_READ_32 ? ALL_ONES : 0x5A))
                return 1;
        return 0;
    });
    close(file);
    std::ifstream text(pattern);
    const std::string errors((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    unlink(pattern);
    EXPECT_EQ(status, 0) << "a refused address was touched (or answered wrongly)";
    EXPECT_EQ(errors,
              "fastio: port 0x376 is not a register of the printer ports at 0x378, 0x278 or 0x3BC; it is left alone "
              "(reads 0xFF, writes are dropped)\n")
        << "one line, for the first refused address";

    for (const USHORT port : {USHORT{0x378}, USHORT{0x27A}, USHORT{0x3BC}})
        EXPECT_NE(os2_testing::run_in_child([port] {
                      (void)fastio::direct_transfer(nullptr, GATE_READ_8, port, 0);
                      return 0;
                  }),
                  0)
            << std::hex << port << ": a printer-port register is accessed, and faults without the right to it";
}

#else

TEST_F(Direct, NotAvailableWithoutPortInstructions)
{
    FARPTR48 gate{};
    std::string errors;
    EXPECT_EQ(request_gate("direct", &gate, &errors), ERROR_OPEN_FAILED);
    EXPECT_NE(errors.find("x86"), std::string::npos) << errors;
}

#endif

}  // namespace
