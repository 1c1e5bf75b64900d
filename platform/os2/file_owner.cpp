#include "platform/os2/file_owner.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t OWNER_UNCHANGED = static_cast<uid_t>(-1);

}  // namespace

void keep_file_owner(const char* from, const char* to)
{
    struct stat old_file{};
    struct stat new_file{};
    if (stat(from, &old_file) != 0 || stat(to, &new_file) != 0)
        return;
    if (old_file.st_uid == new_file.st_uid && old_file.st_gid == new_file.st_gid)
        return;
    // Without the right to give the file away, the group alone may still be
    // one of the process's own.
    if (chown(to, old_file.st_uid, old_file.st_gid) != 0)
        (void)chown(to, OWNER_UNCHANGED, old_file.st_gid);
}
