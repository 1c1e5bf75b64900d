#include "platform/fastio/refused_port.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace fastio {
namespace {

std::atomic<bool> reported{false};

}  // namespace

void report_refused_port(std::uint16_t address)
{
    if (reported.exchange(true))
        return;
    char line[200];
    const int length = std::snprintf(line, sizeof line,
                                     "fastio: port 0x%X is not a register of the printer ports at 0x378, 0x278 or "
                                     "0x3BC; it is left alone (reads 0xFF, writes are dropped)\n",
                                     static_cast<unsigned>(address));
    // One write, unbuffered: the line is whole even if the program ends now.
    if (length > 0)
        (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(length));
}

}  // namespace fastio
