// The camera record from defaults and the configuration file: one table of
// file contents and the record (and report) they give.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "core/camera_record.h"
#include "core/recording_settings.h"
#include "tests/core/test_name.h"
#include "tests/support/scratch_directory.h"

namespace core_test {
namespace {

// The expected record, with the defaults as initial values. A case therefore names only what its
// file changes, and Fields{} with fewer values keeps the defaults for the rest.
struct Fields {
    int width = 160, height = 120, bpp = 4, contrast = 200, brightness = 135,
        whitebal = 128, port = 0, port_mode = 1, exposure = 50, beep = 1;

    // Changes a copy, which leaves DEFAULTS intact and lets calls be chained for a file that sets
    // two keys.
    Fields set(int Fields::*field, int value) const
    {
        Fields changed = *this;
        changed.*field = value;
        return changed;
    }
    // Compares all fields, so a key that also disturbs another setting fails the case.
    bool operator==(const Fields&) const = default;
};

// GoogleTest prints a failed comparison through this; without it the record would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Fields& f)
{
    return out << "width " << f.width << " height " << f.height << " bpp " << f.bpp
               << " contrast " << f.contrast << " brightness " << f.brightness
               << " whitebal " << f.whitebal << " port " << f.port << " port_mode "
               << f.port_mode << " exposure " << f.exposure << " beep " << f.beep;
}

// The values are matched to Fields by position, so the order here must follow its declaration,
// with contrast before brightness. beep comes from the global recording settings, not from the
// camera record, and any nonzero value counts as 1.
Fields record_fields()
{
    return {camera->width, camera->height, camera->bpp, camera->contrast,
            camera->brightness, camera->whitebal, camera->port, camera->port_mode,
            camera->exposure, recording.beep ? 1 : 0};
}

// Stands before CASES because the entries there are built from it.
const Fields DEFAULTS;

// What stands under the configuration file's name: nothing, a file with the case's text, or a
// directory, for which the text is unused.
enum class File { missing, text, directory };

struct Case {
    const char* name;
    File kind;
    std::string text;
    Fields expected;
};

// A line of 300 characters and its line end, with the tail starting right after the filler. With
// 250 filler characters "widt" ends the first piece, so width is never seen whole; with 249
// "width" just fits but its number falls into the next piece, giving 0. With 240 "width 320" fits
// and exposure starts at character 257, in the second piece.
std::string long_line(std::size_t filler, const std::string& tail)
{
    std::string line = std::string(filler, 'x') + tail;
    line.resize(300, 'x');
    return line + "\n";
}

// Two keys in one line are tried in both orders, and height wins each time, so position does not
// decide. Text directly after a key is taken as its value, hence 0 for "whitebalance 100", where
// "ance" follows the key. Port values are expected as signed 16-bit numbers: 0x8378 becomes
// -31880, and the clamped maximum becomes -1. The cases where beep rings first write beep 0, since
// 1 is the default and would prove nothing.
const Case CASES[] = {
    {"no file", File::missing, "", DEFAULTS},
    {"empty file", File::text, "", DEFAULTS},
    {"directory in its place is refused", File::directory, "", DEFAULTS},
    {"comments only", File::text, "# port 0x278\n#width 320\n#\n", DEFAULTS},
    {"a # after a blank is no comment", File::text, " # port 0x278\n",
     DEFAULTS.set(&Fields::port, 0x278)},
    {"every key", File::text,
     "port 0x3BC\nheight 240\nwidth 320\nbpp 6\nbrightness 100\nwhitebal 90\n"
     "contrast 80\nexposure 70\n",
     Fields{320, 240, 6, 80, 100, 90, 0x3BC, 1, 70}},
    {"height before width in one line", File::text, "height 240 width 320\n",
     DEFAULTS.set(&Fields::height, 240)},
    {"width before height in one line", File::text, "width 320 height 240\n",
     DEFAULTS.set(&Fields::height, 240)},
    {"key inside a word: report", File::text, "report 5\n", DEFAULTS.set(&Fields::port, 5)},
    {"key inside a word: bandwidth", File::text, "bandwidth 2\n",
     DEFAULTS.set(&Fields::width, 2)},
    {"key inside a word: whitebalance", File::text, "whitebalance 100\n",
     DEFAULTS.set(&Fields::whitebal, 0)},
    {"keys are case-sensitive", File::text, "Port 0x278\nWIDTH 320\nBpp 6\n", DEFAULTS},
    {"hexadecimal port", File::text, "port 0x378\n", DEFAULTS.set(&Fields::port, 888)},
    {"decimal port", File::text, "port 888\n", DEFAULTS.set(&Fields::port, 888)},
    {"octal port ends at the digit 8", File::text, "port 0378\n",
     DEFAULTS.set(&Fields::port, 31)},
    {"upper-case hexadecimal prefix", File::text, "port 0X3bc\n",
     DEFAULTS.set(&Fields::port, 0x3BC)},
    {"port keeps its low 16 bits", File::text, "port 0x18378\n",
     DEFAULTS.set(&Fields::port, static_cast<std::int16_t>(0x8378))},
    {"port beyond 32 bits sticks at the largest value", File::text, "port 99999999999\n",
     DEFAULTS.set(&Fields::port, -1)},
    {"port below 32 bits sticks at the smallest value", File::text, "port -99999999999\n",
     DEFAULTS.set(&Fields::port, 0)},
    {"equals sign gives 0", File::text, "width=320\n", DEFAULTS.set(&Fields::width, 0)},
    {"colon gives 0", File::text, "width: 320\n", DEFAULTS.set(&Fields::width, 0)},
    {"no blank needed", File::text, "width320\n", DEFAULTS.set(&Fields::width, 320)},
    {"several blanks and a tab", File::text, "width   \t320\n",
     DEFAULTS.set(&Fields::width, 320)},
    {"sign and trailing text", File::text, "contrast -12abc\n",
     DEFAULTS.set(&Fields::contrast, -12)},
    {"key alone", File::text, "brightness\n", DEFAULTS.set(&Fields::brightness, 0)},
    {"key alone at the end of the file", File::text, "bpp",
     DEFAULTS.set(&Fields::bpp, 0)},
    {"values are not range-checked", File::text, "brightness 300\nbpp 8\n",
     DEFAULTS.set(&Fields::brightness, 300).set(&Fields::bpp, 8)},
    {"exposure", File::text, "exposure 80\n", DEFAULTS.set(&Fields::exposure, 80)},
    {"beep 0 keeps pictures quiet", File::text, "beep 0\n", DEFAULTS.set(&Fields::beep, 0)},
    {"beep 1 rings", File::text, "beep 0\nbeep 1\n", DEFAULTS},
    {"beep with another number rings", File::text, "beep 0\nbeep 2\n", DEFAULTS},
    {"the last line wins", File::text, "width 80\nheight 60\nwidth 320\n",
     DEFAULTS.set(&Fields::width, 320).set(&Fields::height, 60)},
    {"lines without keys are ignored", File::text, "hello\n\n   \nsize 5\n", DEFAULTS},
    // A 300-character line is read as 254 characters, then the rest.
    {"key cut at character 254", File::text, long_line(250, "width 7 exposure 80"),
     DEFAULTS.set(&Fields::exposure, 80)},
    {"key ending at character 254 is set to 0", File::text,
     long_line(249, "width 320 exposure 80"),
     DEFAULTS.set(&Fields::width, 0).set(&Fields::exposure, 80)},
    {"keys on both sides of character 254", File::text,
     long_line(240, "width 320 ......exposure 80"),
     DEFAULTS.set(&Fields::width, 320).set(&Fields::exposure, 80)},
};

class ConfigFileTest : public ::testing::TestWithParam<Case> {
protected:
    // Frees the record that qc_new made for this case, so that each case starts without one.
    void TearDown() override
    {
        delete camera;
        camera = nullptr;
    }
};

// Reads the file twice, first through qc_new and then through qc_load_config on the record already
// filled, and expects the same fields both times.
TEST_P(ConfigFileTest, RecordHoldsDefaultsOverriddenByTheFile)
{
    const Case& c = GetParam();
    test_support::CurrentScratchDirectory scratch;
    // File::missing matches neither branch and leaves the scratch directory empty.
    if (c.kind == File::text)
        scratch.write(CONFIG_FILE_NAME, c.text);
    if (c.kind == File::directory)
        std::filesystem::create_directory(CONFIG_FILE_NAME);

    testing::internal::CaptureStderr();
    // The result has to be the same pointer as the global camera, which the other functions work
    // on.
    EXPECT_EQ(qc_new(), camera);
    const std::string report = testing::internal::GetCapturedStderr();
    // Stops here on a null record, because record_fields reads through the pointer.
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(record_fields(), c.expected);

    // True for a directory as well: both kinds leave the defaults and are reported, and only the
    // errno text tells them apart.
    const bool missing = c.kind != File::text;
    EXPECT_EQ(report, missing ? std::string("Cannot open configuration file!: ") +
                                    std::strerror(c.kind == File::missing ? ENOENT : EISDIR) + "\n"
                              : "");
    // The second reading reports a missing file again; that text is captured only to keep it out
    // of the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(qc_load_config(), missing ? 1 : 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(record_fields(), c.expected) << "reading twice changes nothing";

    // The resolution has to match the record even for odd values, such as the width of 0 that
    // "width=320" gives.
    int width = 0, height = 0;
    qc_get_resolution(&width, &height);
    EXPECT_EQ(width, c.expected.width);
    EXPECT_EQ(height, c.expected.height);
}

std::string case_name(const testing::TestParamInfo<Case>& info)
{
    return test_name_of(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Lines, ConfigFileTest, testing::ValuesIn(CASES), case_name);

}  // namespace
}  // namespace core_test
