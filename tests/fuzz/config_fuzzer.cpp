// libFuzzer target for the configuration file reader: each input becomes
// marvolin2.conf in a scratch directory and is read into a fresh record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "core/camera_record.h"

namespace {

char scratch_dir[] = "/tmp/marvolin2-fuzz-XXXXXX";

// The scratch directory goes when the fuzzer ends.
void remove_scratch_directory()
{
    std::remove(CONFIG_FILE_NAME);
    if (chdir("/") == 0)
        rmdir(scratch_dir);
}

bool enter_scratch_directory()
{
    if (mkdtemp(scratch_dir) == nullptr || chdir(scratch_dir) != 0)
        return false;
    std::atexit(remove_scratch_directory);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = enter_scratch_directory();
    if (!ready)
        std::abort();

    std::FILE* file = std::fopen(CONFIG_FILE_NAME, "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    static qcam_record record;
    camera = &record;
    record.width = 160;
    record.height = 120;
    record.bpp = 4;
    record.port = 0;
    if (qc_load_config() != 0)
        std::abort();  // the file exists, so it must be read
    return 0;
}
