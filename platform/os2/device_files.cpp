// DosOpen, DosDevIOCtl and DosClose. The port-access driver's name opens the
// driver; any other name is a host file, opened as the flags say.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/fastio/driver.h"
#include "platform/fastio/gate.h"
#include "platform/os2/doscalls.h"
#include "platform/os2/os2_seams.h"

// Number of entries in the handle table, stored under handles_lock after each insertion and
// removal. The relaxed order gives a reader the count alone and orders no other memory.
std::atomic<std::size_t> os2_open_handles{0};

namespace {

constexpr ULONG ACTION_IF_EXISTS = 0x000F;
constexpr ULONG ACTION_IF_NEW = 0x00F0;
constexpr ULONG ACCESS_MODE = 0x0007;
constexpr HFILE FIRST_HANDLE = 3;  // 0, 1 and 2 are the standard streams

// is_driver decides which of the other two fields counts; the unused one keeps the zero of
// open_handle{}. In a driver entry fd is therefore 0, which is standard input's descriptor, so
// is_driver must be tested before fd is used.
struct open_handle {
    bool is_driver;
    int fd;            // host files
    unsigned unit;     // the driver
};

std::mutex handles_lock;
std::map<HFILE, open_handle> handles;
// Counts up and does not go back when a handle is closed, so short of wraparound a stale handle
// finds no entry instead of someone else's file. The numbers are independent of the host
// descriptors kept in fd.
HFILE next_handle = FIRST_HANDLE;

HFILE add_handle(open_handle handle)
{
    std::lock_guard<std::mutex> hold(handles_lock);
    const HFILE hf = next_handle++;
    handles.emplace(hf, handle);
    os2_open_handles.store(handles.size(), std::memory_order_relaxed);
    return hf;
}

// Copies the entry out so that the caller can work on it after the lock is released.
bool find_handle(HFILE hf, open_handle* handle)
{
    std::lock_guard<std::mutex> hold(handles_lock);
    auto found = handles.find(hf);
    if (found == handles.end())
        return false;
    *handle = found->second;
    return true;
}

// Looks at the part before the last slash: "/a/b.txt" checks "/a". A bare "b.txt" lies in the
// current directory, taken as present, and for "/b.txt" the part would be empty, so "/" itself is
// checked.
bool parent_exists(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return true;
    struct stat info{};
    return stat(slash == 0 ? "/" : path.substr(0, slash).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

APIRET code_of(int error, const std::string& path)
{
    switch (error) {
    case ENOENT:
        // The host reports ENOENT both for a missing file and for a missing directory on the way;
        // OS/2 has a code for each, so the parent directory settles which it was.
        return parent_exists(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_OPEN_FAILED;  // EEXIST too: "fail if it exists"
    }
}

bool host_access_of(ULONG fsOpenMode, int* flags)
{
    switch (fsOpenMode & ACCESS_MODE) {
    case OPEN_ACCESS_READONLY:
        *flags = O_RDONLY;
        return true;
    case OPEN_ACCESS_WRITEONLY:
        *flags = O_WRONLY;
        return true;
    case OPEN_ACCESS_READWRITE:
        *flags = O_RDWR;
        return true;
    default:
        return false;
    }
}

// Opens as the action flags say; the sharing bits have no host equivalent.
APIRET open_host_file(const std::string& path, ULONG fsOpenFlags, ULONG fsOpenMode, int* fd, ULONG* action)
{
    int access = 0;
    if (!host_access_of(fsOpenMode, &access))
        return ERROR_INVALID_PARAMETER;
    // Keeps the descriptor from being inherited by programs this process starts.
    access |= O_CLOEXEC;
    const ULONG if_exists = fsOpenFlags & ACTION_IF_EXISTS;
    const bool create = (fsOpenFlags & ACTION_IF_NEW) == OPEN_ACTION_CREATE_IF_NEW;
    if (if_exists == OPEN_ACTION_FAIL_IF_EXISTS && !create)
        return ERROR_INVALID_PARAMETER;  // nothing would ever open

    // Creation is tried first with O_EXCL, so the host decides in one step whether the file is new
    // and FILE_CREATED is exact. For flags 0x0012 an existing file gives EEXIST, which falls
    // through to the second open, and that one truncates it and reports FILE_TRUNCATED.
    if (create) {
        *fd = open(path.c_str(), access | O_CREAT | O_EXCL, 0666);
        if (*fd >= 0) {
            *action = FILE_CREATED;
            return NO_ERROR;
        }
        if (errno != EEXIST || if_exists == OPEN_ACTION_FAIL_IF_EXISTS)
            return code_of(errno, path);
    }
    const bool replace = if_exists == OPEN_ACTION_REPLACE_IF_EXISTS;
    *fd = open(path.c_str(), access | (replace ? O_TRUNC : 0));
    if (*fd < 0)
        return code_of(errno, path);
    *action = replace ? FILE_TRUNCATED : FILE_EXISTED;
    return NO_ERROR;
}

}  // namespace

APIRET DosOpen(PCSZ pszFileName, HFILE* phf, PULONG pulAction, ULONG /*cbFile*/, ULONG /*ulAttribute*/,
               ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2 /*peaop2*/)
{
    if (pszFileName == nullptr || phf == nullptr)
        return ERROR_INVALID_PARAMETER;
    ULONG action = FILE_EXISTED;
    open_handle handle{};
    // The driver's name must match exactly. Its open ignores the flags and mode, and the action
    // stays FILE_EXISTED.
    if (std::strcmp(pszFileName, FASTIO_DEVICE_NAME) == 0) {
        handle.is_driver = true;
        if (const APIRET failed = fastio_open(&handle.unit))
            return failed;
    } else if (const APIRET failed = open_host_file(pszFileName, fsOpenFlags, fsOpenMode, &handle.fd, &action)) {
        return failed;
    }
    *phf = add_handle(handle);
    if (pulAction != nullptr)
        *pulAction = action;
    return NO_ERROR;
}

APIRET DosDevIOCtl(HFILE hDevice, ULONG category, ULONG function, PVOID /*pParams*/, ULONG /*cbParmLenMax*/,
                   PULONG /*pcbParmLen*/, PVOID pData, ULONG cbDataLenMax, PULONG pcbDataLen)
{
    open_handle handle{};
    if (!find_handle(hDevice, &handle))
        return ERROR_INVALID_HANDLE;
    if (!handle.is_driver)
        return ERROR_INVALID_FUNCTION;  // host files take no device requests
    return fastio_request(handle.unit, category, function, pData, cbDataLenMax, pcbDataLen);
}

APIRET DosClose(HFILE hFile)
{
    open_handle handle{};
    {
        // Finding and erasing under one lock means that of two threads closing the same handle,
        // one gets the entry and the other ERROR_INVALID_HANDLE, so the descriptor is closed once.
        std::lock_guard<std::mutex> hold(handles_lock);
        auto found = handles.find(hFile);
        if (found == handles.end())
            return ERROR_INVALID_HANDLE;
        handle = found->second;
        handles.erase(found);
        os2_open_handles.store(handles.size(), std::memory_order_relaxed);
    }
    if (!handle.is_driver)  // the driver's gate outlives its handle
        close(handle.fd);
    return NO_ERROR;
}
