#include <gtest/gtest.h>

#include <csignal>

#include "pm_test_support.h"

namespace {

using namespace pm_testing;

class ShutdownSignals : public WindowTest, public ::testing::WithParamInterface<int> {};

// The signal closes the first frame created, and the program's default
// processing of WM_CLOSE then ends its message loop.
TEST_P(ShutdownSignals, CloseTheMainWindow)
{
    const auto w = make_window();
    ASSERT_EQ(std::raise(GetParam()), 0);
    pump();
    const auto closes = seen(WM_CLOSE);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].hwnd, w.client);
    EXPECT_FALSE(seen(WM_QUIT).empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, ShutdownSignals, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "Sigint" : "Sigterm"; });

}  // namespace
