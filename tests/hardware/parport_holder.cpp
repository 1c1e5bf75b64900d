// Another program that holds a parallel port through ppdev, as a printer
// driver or a second camera program would: it opens the device, claims it
// (exclusively when asked), says so, and keeps it until it is ended.
//
//   parport_holder DEVICE shared|exclusive
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int USAGE = 2;
constexpr int FAILED = 1;

int failed(const char* step, const char* device)
{
    std::printf("%s %s failed: %s\n", step, device, std::strerror(errno));
    return FAILED;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[2], "shared") != 0 && std::strcmp(argv[2], "exclusive") != 0)) {
        std::fprintf(stderr, "usage: parport_holder DEVICE shared|exclusive\n");
        return USAGE;
    }
    const char* device = argv[1];
    const int fd = open(device, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return failed("open", device);
    if (std::strcmp(argv[2], "exclusive") == 0 && ioctl(fd, PPEXCL) != 0)
        return failed("PPEXCL", device);
    if (ioctl(fd, PPCLAIM) != 0)
        return failed("PPCLAIM", device);
    std::printf("claimed %s\n", device);
    std::fflush(stdout);
    for (;;)
        pause();
}
