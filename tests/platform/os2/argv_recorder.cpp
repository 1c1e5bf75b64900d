// Writes how it was started to the file named by ARGV_RECORDER_OUT: each
// argument, whether it leads its own session, whether its standard input
// is /dev/null, and whether it runs at the usual scheduling class.
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* out = std::getenv("ARGV_RECORDER_OUT");
    if (out == nullptr)
        return 2;
    std::FILE* file = std::fopen(out, "w");
    if (file == nullptr)
        return 3;
    for (int i = 0; i < argc; ++i)
        std::fprintf(file, "arg=%s\n", argv[i]);
    struct stat input{};
    struct stat null_device{};
    const bool input_is_null = fstat(0, &input) == 0 && stat("/dev/null", &null_device) == 0 &&
                               S_ISCHR(input.st_mode) && input.st_rdev == null_device.st_rdev;
    std::fprintf(file, "session_leader=%d\n", getsid(0) == getpid() ? 1 : 0);
    std::fprintf(file, "stdin_is_null=%d\n", input_is_null ? 1 : 0);
    std::fprintf(file, "usual_class=%d\n", sched_getscheduler(0) == SCHED_OTHER ? 1 : 0);
    std::fclose(file);
    return 0;
}
