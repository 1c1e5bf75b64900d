#include "platform/os2/file_owner.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t OWNER_UNCHANGED = static_cast<uid_t>(-1);

}  // namespace

void keep_file_owner(int file, std::uint32_t owner, std::uint32_t group)
{
    struct stat now{};
    if (fstat(file, &now) != 0)
        return;
    if (now.st_uid == owner && now.st_gid == group)
        return;
    // Without the right to give the file away, the group alone may still be
    // one of the process's own.
    if (fchown(file, static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0)
        (void)fchown(file, OWNER_UNCHANGED, static_cast<gid_t>(group));
}
