/*
 * Makes a uniquely named directory under the system's temporary one and deletes the whole tree
 * with the object.
 */
#include "bench/scratch_directory.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/camera_record.h"

namespace bench {

ScratchDirectory::ScratchDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "marvolin2-bench-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so the real name is in pattern only after this call.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("bench: cannot make a scratch directory");
        std::exit(1);
    }
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory()
{
    // With an error_code a failed removal is dropped; an exception leaving the destructor would
    // terminate the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::write_config(sim_camera::CameraFormat f, const std::string& more) const
{
    std::ofstream config(std::filesystem::path(path_) / CONFIG_FILE_NAME);
    config << "port 0x378\n"
           << "width " << f.width << "\n"
           << "height " << f.height << "\n"
           << "bpp " << f.bpp << "\n"
           << more;
}

}  // namespace bench
