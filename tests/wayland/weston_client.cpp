/*
 * Hooks the compositor and the PM set-up into googletest as a global environment: RUN_ALL_TESTS
 * runs SetUp before the first test and TearDown after the last, and in between the tests read the
 * shared state through weston_client().
 */
#include "tests/wayland/weston_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace wayland_test {
namespace {

WestonClient client;
HMQ hmq = NULLHANDLE;

class WestonEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The compositor then stays null, which TearDown takes to mean that there is nothing to
        // release.
        if (const auto why = why_unavailable(Compositor::weston)) {
            client.unavailable = *why;
            return;
        }
        const char* scale = std::getenv("WAYLAND_TEST_SCALE");
        // atoi gives 0 for text that is not a number, so "abc", "0" and "-2" all end as scale 1.
        client.output_scale = scale != nullptr ? std::max(1, std::atoi(scale)) : 1;
        client.compositor = new HeadlessCompositor(Compositor::weston, client.output_scale);
        client.compositor->become_client();
        client.hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(client.hab, 0);
    }
    void TearDown() override
    {
        if (client.compositor == nullptr)
            return;
        // PM goes first, while the compositor still exists.
        WinDestroyMsgQueue(hmq);
        WinTerminate(client.hab);
        delete client.compositor;
    }
};

}  // namespace

const WestonClient& weston_client()
{
    return client;
}

int run_weston_client_tests(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new WestonEnvironment);
    return RUN_ALL_TESTS();
}

}  // namespace wayland_test

// The leak checker of the address-sanitizer build names the few objects Qt's
// Wayland plugin leaves at exit (suppressed by name) only with full stacks.
extern "C" const char* __lsan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
