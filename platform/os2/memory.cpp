// DosAllocMem and DosFreeMem: committed, zeroed pages from mmap. The sizes
// are kept so that DosFreeMem, which gets only the address, can unmap.
#include <sys/mman.h>

#include <map>
#include <mutex>

#include "platform/os2/doscalls.h"

namespace {

std::mutex blocks_lock;
std::map<void*, std::size_t> blocks;

constexpr ULONG PAG_ACCESS = PAG_READ | PAG_WRITE | PAG_EXECUTE;

int protection_of(ULONG flag)
{
    int prot = PROT_NONE;
    if (flag & PAG_READ)
        prot |= PROT_READ;
    if (flag & PAG_WRITE)
        prot |= PROT_WRITE;
    if (flag & PAG_EXECUTE)
        prot |= PROT_EXEC;
    return prot;
}

}  // namespace

// Anonymous mappings are always zeroed and their pages come on first touch,
// which is what PAG_COMMIT promises the program; PAG_GUARD is not needed.
APIRET DosAllocMem(PVOID* ppb, ULONG cb, ULONG flag)
{
    if (ppb == nullptr || cb == 0 || (flag & PAG_ACCESS) == 0)
        return ERROR_INVALID_PARAMETER;
    void* block = mmap(nullptr, cb, protection_of(flag), MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return ERROR_NOT_ENOUGH_MEMORY;
    std::lock_guard<std::mutex> hold(blocks_lock);
    blocks.emplace(block, cb);
    *ppb = block;
    return NO_ERROR;
}

APIRET DosFreeMem(PVOID pb)
{
    std::size_t size = 0;
    {
        std::lock_guard<std::mutex> hold(blocks_lock);
        auto found = blocks.find(pb);
        if (found == blocks.end())
            return ERROR_INVALID_ADDRESS;
        size = found->second;
        blocks.erase(found);
    }
    munmap(pb, size);
    return NO_ERROR;
}
