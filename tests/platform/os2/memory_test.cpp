/*
 * Checks that allocated memory is zeroed, writable to its last byte and freed only once, and that
 * impossible requests are refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/os2/doscalls.h"

namespace {

constexpr ULONG COMMITTED_READ_WRITE = PAG_COMMIT | PAG_READ | PAG_WRITE;

TEST(Memory, GivesZeroedWritableMemoryAndTakesItBackOnce)
{
    // From less than a 4096-byte page up to 1 MiB, with one exact page.
    const ULONG sizes[] = {78, 4096, 320 * 240, 1u << 20};
    for (ULONG size : sizes) {
        PVOID block = nullptr;
        ASSERT_EQ(DosAllocMem(&block, size, COMMITTED_READ_WRITE), NO_ERROR) << size;
        auto* bytes = static_cast<BYTE*>(block);
        EXPECT_TRUE(std::all_of(bytes, bytes + size, [](BYTE b) { return b == 0; })) << size;
        // Touches the whole block, so a block shorter than asked for could fault here.
        std::memset(bytes, 0xA5, size);
        EXPECT_EQ(bytes[size - 1], 0xA5);
        EXPECT_EQ(DosFreeMem(block), NO_ERROR);
        EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS) << "freed twice";
    }
}

TEST(Memory, RefusesWhatItCannotGive)
{
    PVOID block = nullptr;
    EXPECT_EQ(DosAllocMem(&block, 0, COMMITTED_READ_WRITE), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosAllocMem(&block, 64, PAG_COMMIT), ERROR_INVALID_PARAMETER) << "no access at all";
    // A stack address, which the allocator never gave out.
    int not_ours = 0;
    EXPECT_EQ(DosFreeMem(&not_ours), ERROR_INVALID_ADDRESS);
}

}  // namespace
