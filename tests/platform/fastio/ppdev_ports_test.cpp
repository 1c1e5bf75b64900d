/*
 * Checks how printer ports are found from a directory of per-port folders, each holding a
 * base-addr text file. One test feeds the number parser directly. The fixture's tests build such a
 * tree in a scratch directory with add() and then search it, so no real driver is needed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/fastio/ppdev_ports.h"
#include "tests/support/scratch_directory.h"

namespace {

struct base_case {
    const char* text;
    std::optional<std::uint16_t> base;
};

TEST(PpdevPorts, TheBaseAddressIsTheFirstDecimalNumber)
{
    // 888 is 0x378. The number must open the text, so a leading tab gives no address, and it must
    // fit 16 bits: 65535 passes, 70000 does not.
    const base_case cases[] = {
        {"888\t1912\n", 0x378}, {"632\t1656\n", 0x278}, {"956\n", 0x3BC}, {"65535", 0xFFFF},
        {"", std::nullopt},     {"\t888", std::nullopt}, {"70000\n", std::nullopt},
    };
    for (const base_case& c : cases)
        EXPECT_EQ(fastio::parse_base_address(c.text), c.base) << '"' << c.text << '"';
}

class PpdevProc : public ::testing::Test {
protected:
    void add(const char* name, const char* base_addr)
    {
        std::filesystem::create_directory(dir_ / name);
        std::ofstream(dir_ / name / "base-addr") << base_addr;
    }

    // Declared before dir_, which refers to a path inside it.
    const test_support::ScratchDirectory scratch_{"fastio-proc"};
    const std::filesystem::path& dir_ = scratch_.path();
};

TEST_F(PpdevProc, OnlyPortsAtPrinterPortAddressesCountInTheOrderOfTheirNumber)
{
    add("parport10", "956\t0\n");
    add("parport2", "632\t1656\n");
    add("parport1", "57344\t0\n");  // a PCI card elsewhere
    add("parport0", "888\t1912\n");
    add("default", "888\n");         // the kernel's defaults, not a port
    add("parportx", "888\n");
    // 57344 (0xE000) is dropped by address. Sorting names as text would put parport10 before
    // parport2.
    const std::vector<fastio::ppdev_port> ports = fastio::find_ppdev_ports(dir_.string());
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].base, 0x378);
    EXPECT_EQ(ports[0].device, "/dev/parport0");
    EXPECT_EQ(ports[1].base, 0x278);
    EXPECT_EQ(ports[1].device, "/dev/parport2");
    EXPECT_EQ(ports[2].base, 0x3BC);
    EXPECT_EQ(ports[2].device, "/dev/parport10");
}

TEST_F(PpdevProc, NoParportDriverMeansNoPorts)
{
    EXPECT_TRUE(fastio::find_ppdev_ports((dir_ / "missing").string()).empty());
    EXPECT_TRUE(fastio::find_ppdev_ports(dir_.string()).empty());
}

}  // namespace
