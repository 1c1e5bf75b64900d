// libFuzzer target for the configuration file reader: each input becomes
// marvolin2.conf in a scratch directory and is read into a fresh record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/camera_record.h"
#include "tests/support/scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The current directory from the first input on; it goes when the fuzzer ends.
    static const test_support::CurrentScratchDirectory scratch("fuzz");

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
