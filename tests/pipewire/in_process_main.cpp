// The video source tests that run it in this process: one application on
// Qt's offscreen platform with one message queue, made when the tests start;
// the source on, whatever the caller's environment says; and every stop of
// a PipeWire data loop held as held_data_loop_stop.h says.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/pipewire/source_setting.h"
#include "platform/pm/pmwin.h"
#include "tests/pipewire/held_data_loop_stop.h"

namespace {

class PmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
    }
    void TearDown() override
    {
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }

private:
    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv(pipewire_host::SOURCE_SETTING, "1", 1);
    pipewire_testing::hold_data_loop_stops();
    ::testing::AddGlobalTestEnvironment(new PmEnvironment);
    return RUN_ALL_TESTS();
}
