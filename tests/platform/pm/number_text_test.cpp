#include <gtest/gtest.h>

#include <string>

#include "platform/pm/number_text.h"

namespace {

struct ShortCase {
    const char* name;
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
    ::testing::Values(ShortCase{"Zero", "0", false, true, 0},
                      ShortCase{"Unsigned1024", "1024", false, true, 1024},
                      ShortCase{"SpacesAround", " 12 ", false, true, 12},
                      ShortCase{"Unsigned65535", "65535", false, true, -1},
                      ShortCase{"Unsigned65536", "65536", false, false, 0},
                      ShortCase{"UnsignedMinus1", "-1", false, false, 0},
                      ShortCase{"SignedMinus1", "-1", true, true, -1},
                      ShortCase{"Signed32767", "32767", true, true, 32767},
                      ShortCase{"Signed32768", "32768", true, false, 0},
                      ShortCase{"SignedMinus32768", "-32768", true, true, -32768},
                      ShortCase{"Empty", "", false, false, 0},
                      ShortCase{"SignAlone", "-", true, false, 0},
                      ShortCase{"SpaceInside", "1 2", false, false, 0},
                      ShortCase{"LetterAfter", "12a", false, false, 0},
                      ShortCase{"ElevenDigits", "99999999999", true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
