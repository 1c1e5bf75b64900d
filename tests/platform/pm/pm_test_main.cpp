// The window-manager tests run in one application with one message queue,
// made when the tests start (not when they are only listed).
#include <gtest/gtest.h>

#include "platform/pm/pmwin.h"
#include "pm_test_support.h"

namespace pm_testing {
namespace {

HAB hab = NULLHANDLE;
HMQ hmq = NULLHANDLE;

class PmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
    }
    void TearDown() override
    {
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }
};

}  // namespace

HAB anchor_block()
{
    return hab;
}

}  // namespace pm_testing

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new pm_testing::PmEnvironment);
    return RUN_ALL_TESTS();
}
