/*
 * Checks how anchor blocks and message queues are ended, and that a handle which names neither is
 * refused.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "pm_test_support.h"

namespace {

// The application lives while any anchor block holds it.
TEST(AnchorBlocks, ShareTheApplicationUntilTheLastEnds)
{
    const HAB extra = WinInitialize(0);
    ASSERT_NE(extra, NULLHANDLE);
    EXPECT_NE(extra, pm_testing::anchor_block());
    EXPECT_TRUE(WinTerminate(extra));
    // The block of pm_testing::anchor_block() still stands, so the application does too.
    EXPECT_NE(QCoreApplication::instance(), nullptr);
    // A handle ends once; the second call fails.
    EXPECT_FALSE(WinTerminate(extra));
}

TEST(AnchorBlocks, UnknownHandlesAreRejected)
{
    EXPECT_FALSE(WinTerminate(HAB{0x7FFF0001}));
    EXPECT_FALSE(WinDestroyMsgQueue(HMQ{0x7FFF0001}));
    EXPECT_FALSE(WinTerminate(NULLHANDLE));
}

}  // namespace
