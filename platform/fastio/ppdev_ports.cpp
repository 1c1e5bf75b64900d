/*
 * Turns the parport driver's directory listing into the devices worth opening. An entry is kept
 * only if its name yields a port number and its base-addr file yields a base in
 * PRINTER_PORT_BASES; any other is dropped without a message. The number serves only to order the
 * result and is then discarded. No device is opened here, and finding none gives an empty vector,
 * which open_ppdev turns into a failed setup.
 */
#include "platform/fastio/ppdev_ports.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/fastio/printer_ports.h"

namespace fastio {
namespace {

constexpr std::string_view PORT_PREFIX = "parport";
constexpr const char* BASE_ADDRESS_FILE = "base-addr";
constexpr const char* DEVICE_DIR = "/dev/";
constexpr int DECIMAL = 10;

bool is_printer_port(std::uint16_t base)
{
    return std::find(PRINTER_PORT_BASES.begin(), PRINTER_PORT_BASES.end(), base) != PRINTER_PORT_BASES.end();
}

// N of "parportN", or nothing for other names ("default", "parport0x").
std::optional<unsigned> port_number(std::string_view name)
{
    if (name.substr(0, PORT_PREFIX.size()) != PORT_PREFIX)
        return std::nullopt;
    name.remove_prefix(PORT_PREFIX.size());
    unsigned number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number, DECIMAL);
    if (name.empty() || error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return number;
}

}  // namespace

// The kernel writes the base and the high base in decimal, tab-separated.
std::optional<std::uint16_t> parse_base_address(std::string_view text)
{
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, DECIMAL);
    // The range test must precede the narrowing cast: 65536 would otherwise become 0. Empty text,
    // as from a file that could not be read, fails here too.
    if (error != std::errc() || end == text.data() || value > UINT16_MAX)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::vector<ppdev_port> find_ppdev_ports(const std::string& proc_dir)
{
    std::vector<std::pair<unsigned, ppdev_port>> found;
    std::error_code error;
    // With the error code passed, a missing proc_dir gives an empty range instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(proc_dir, error)) {
        const std::string name = entry.path().filename().string();
        const std::optional<unsigned> number = port_number(name);
        if (!number)
            continue;
        std::ifstream file(entry.path() / BASE_ADDRESS_FILE);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::optional<std::uint16_t> base = parse_base_address(text);
        if (base && is_printer_port(*base))
            found.push_back({*number, {*base, DEVICE_DIR + name}});
    }
    // Directory order is unspecified, and sorting by number rather than name puts parport2 before
    // parport10.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ppdev_port> ports;
    for (auto& [number, port] : found)
        ports.push_back(std::move(port));
    return ports;
}

}  // namespace fastio
