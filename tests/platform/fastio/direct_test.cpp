#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/fastio/fastio_test_hooks.h"
#include "tests/platform/fastio/driver_client.h"
#include "tests/platform/os2/child_process.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define HAS_PORT_INSTRUCTIONS 1
#endif

namespace {

using namespace fastio_testing;

class Direct : public DriverTest {};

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
