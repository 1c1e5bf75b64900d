/*
 * Feeds video_source_wanted() a table of values of one environment variable and compares both its
 * answer and the text it writes to stderr. Stderr is captured around each call, so a message
 * belongs to the row that caused it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/pipewire/source_setting.h"

namespace {

using pipewire_host::SOURCE_SETTING;
using pipewire_host::video_source_wanted;

TEST(SourceSetting, OnlyZeroTurnsTheSourceOffAndOtherWordsAreNamed)
{
    struct Case {
        std::optional<std::string> value;  // nullopt: unset
        bool wanted;
        bool complains;
    };
    const Case cases[] = {
        {std::nullopt, true, false}, {"", true, false},   {"1", true, false},
        {"0", false, false},         {"off", true, true}, {"00", true, true},
    };
    for (const Case& c : cases) {
        // Unset and empty are separate rows, so a row without a value must remove what the row
        // before it set.
        if (c.value)
            setenv(SOURCE_SETTING, c.value->c_str(), 1);
        else
            unsetenv(SOURCE_SETTING);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(video_source_wanted(), c.wanted) << c.value.value_or("(unset)");
        const std::string said = ::testing::internal::GetCapturedStderr();
        // A complaining row needs a value, since the expected text dereferences it.
        if (c.complains)
            EXPECT_EQ(said, "pipewire: MARVOLIN2_PIPEWIRE=" + *c.value +
                                " is neither 0 nor 1; the camera is offered to other programs "
                                "(MARVOLIN2_PIPEWIRE=0 turns that off)\n");
        else
            EXPECT_EQ(said, "") << c.value.value_or("(unset)");
    }
    unsetenv(SOURCE_SETTING);
}

}  // namespace
