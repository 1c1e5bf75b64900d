// DosQueryCurrentDisk and DosQueryCurrentDir: the host's working directory as
// the current directory of drive C:.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os2/doscalls.h"
#include "platform/os2/drive_paths.h"

namespace {

constexpr ULONG CURRENT_DRIVE = 0;

// getcwd into a growing buffer: working directories may be longer than any
// fixed size.
bool host_working_directory(std::string* dir)
{
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(std::strlen(buffer.c_str()));
            *dir = buffer;
            return true;
        }
        if (errno != ERANGE)
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

APIRET DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical)
{
    if (pdisknum == nullptr || plogical == nullptr)
        return ERROR_INVALID_PARAMETER;
    *pdisknum = HOST_DISK;
    *plogical = HOST_DRIVE_MAP;
    return NO_ERROR;
}

APIRET DosQueryCurrentDir(ULONG disknum, PBYTE pBuf, PULONG pcbBuf)
{
    if (pcbBuf == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (disknum != CURRENT_DRIVE && disknum != HOST_DISK)
        return ERROR_INVALID_DRIVE;
    std::string host_dir;
    if (!host_working_directory(&host_dir))
        return ERROR_PATH_NOT_FOUND;  // the directory has been removed
    const std::string dir = os2_directory_from_host(host_dir);
    const ULONG needed = static_cast<ULONG>(dir.size() + 1);
    if (pBuf == nullptr || *pcbBuf < needed) {
        *pcbBuf = needed;
        return ERROR_BUFFER_OVERFLOW;
    }
    std::memcpy(pBuf, dir.c_str(), needed);
    return NO_ERROR;
}
