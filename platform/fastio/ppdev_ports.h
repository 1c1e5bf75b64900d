// Finding the kernel's parallel ports (/dev/parportN) at the printer-port
// addresses, from what the parport driver lists under /proc.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fastio {

constexpr const char* PARPORT_PROC_DIR = "/proc/sys/dev/parport";

struct ppdev_port {
    std::uint16_t base;  // one of the printer-port bases
    std::string device;  // "/dev/parportN"
};

// The first number of a base-addr file ("888\t1912\n" -> 0x378); nothing for
// text that does not start with a number.
std::optional<std::uint16_t> parse_base_address(std::string_view text);

// Every parportN under proc_dir whose base address is a printer-port base, in
// the order of N.
std::vector<ppdev_port> find_ppdev_ports(const std::string& proc_dir = PARPORT_PROC_DIR);

}  // namespace fastio
