#include <gtest/gtest.h>

#include "platform/pm/number_text.h"

namespace {

struct ShortCase {
    const char* text;
    bool is_signed;
    bool valid;
    SHORT value;
};

class ShortTexts : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortTexts, ReadAsSixteenBitNumbers)
{
    const auto value = pm_host::parse_short(QString::fromLatin1(GetParam().text), GetParam().is_signed);
    ASSERT_EQ(value.has_value(), GetParam().valid);
    if (value) {
        EXPECT_EQ(*value, GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShortTexts,
    ::testing::Values(ShortCase{"0", false, true, 0}, ShortCase{"1024", false, true, 1024},
                      ShortCase{" 12 ", false, true, 12}, ShortCase{"65535", false, true, -1},
                      ShortCase{"65536", false, false, 0}, ShortCase{"-1", false, false, 0},
                      ShortCase{"-1", true, true, -1}, ShortCase{"32767", true, true, 32767},
                      ShortCase{"32768", true, false, 0}, ShortCase{"-32768", true, true, -32768},
                      ShortCase{"", false, false, 0}, ShortCase{"-", true, false, 0},
                      ShortCase{"1 2", false, false, 0}, ShortCase{"12a", false, false, 0},
                      ShortCase{"99999999999", true, false, 0}));

}  // namespace
