// The configuration file's questionable lines: each gives one note with its
// line number and the value used, told on standard error at start; lines
// the reader takes as written give none. And the reader's size limit.
#include <gtest/gtest.h>

#include <string>

#include "core/camera_record.h"
#include "core/config_check.h"
#include "tests/core/test_name.h"
#include "tests/support/scratch_directory.h"

namespace core_test {
namespace {

// One file content and the exact output it must give. The texts are std::string because some
// entries are built in place, such as the 300 blanks and the 25 repeated lines.
struct NoteCase {
    const char* name;
    std::string text;
    std::string notes;  // all that tell_config_notes writes
};

// The value named in a note is what is left after narrowing: 999 - 3 * 256 = 231, -12 + 256 = 244,
// and 99999999999 - 23 * 2^32 = 1215752191. A port keeps its low 16 bits, so 0x18378 gives 0x8378,
// while one beyond 32 bits is clamped first and gives 0xFFFF. A leading 0 makes a port octal: 0378
// stops at 037, which is 31 or 0x1F.
const NoteCase NOTE_CASES[] = {
    {"lines taken as written give no note",
     "# port 0x278 WIDTH\nport 0x378\nwidth 320\nheight 240\nbpp 6\nbrightness 0\ncontrast 255\nwhitebal 128\n"
     "exposure 80\nwidth320\n\n   \n----\nbpp 4 # four bits\nport 888\nport 0\nwidth 160\r\n",
     ""},
    {"a word that is not a number", "# a comment\nwidth 160\nbrightness abc\n",
     "marvolin2.conf:3: brightness abc: not a number, 0 is used\n"},
    {"a key without a value", "brightness\n", "marvolin2.conf:1: brightness: not a number, 0 is used\n"},
    {"an equals sign", "width=320\n", "marvolin2.conf:1: width=320: not a number, 0 is used\n"},
    {"a key in capitals", "WIDTH 320\n",
     "marvolin2.conf:1: WIDTH 320: no known key (keys are lower case: width), the line is ignored\n"},
    {"a line without any key", "size 5\n", "marvolin2.conf:1: size 5: no known key, the line is ignored\n"},
    {"a key inside a longer word", "report 5\n", "marvolin2.conf:1: report 5: port found inside a word, 0x5 is used\n"},
    {"a key inside a word and no number", "whitebalance 100\n",
     "marvolin2.conf:1: whitebalance 100: whitebal found inside a word, not a number, 0 is used\n"},
    {"two keys on one line", "width 320 height 240\n",
     "marvolin2.conf:1: width 320 height 240: more than one key, only height is read, 240 is used\n"},
    {"a picture setting beyond a byte", "contrast 999\n",
     "marvolin2.conf:1: contrast 999: outside 0 to 255, 231 is used\n"},
    {"a negative picture setting with a word after it", "brightness -12abc\n",
     "marvolin2.conf:1: brightness -12abc: only -12 is a number, outside 0 to 255, 244 is used\n"},
    {"a number beyond 32 bits wraps", "width 99999999999\n",
     "marvolin2.conf:1: width 99999999999: out of range, 1215752191 is used\n"},
    {"a port beyond 16 bits keeps the low ones", "port 0x18378\n",
     "marvolin2.conf:1: port 0x18378: out of range, 0x8378 is used\n"},
    {"a port beyond 32 bits is clamped", "port 99999999999\n",
     "marvolin2.conf:1: port 99999999999: out of range, 0xFFFF is used\n"},
    {"a port read as octal", "port 0378\n", "marvolin2.conf:1: port 0378: only 037 is a number, 0x1F is used\n"},
    {"a port that is not a number", "port abc\n", "marvolin2.conf:1: port abc: not a number, 0 is used\n"},
    {"line numbers count lines, not pieces of long ones",
     std::string(300, ' ') + "\nbpp\r\n", "marvolin2.conf:2: bpp: not a number, 0 is used\n"},
    {"control characters are not passed to the terminal", "brightness \x1b[31mred\n",
     "marvolin2.conf:1: brightness ?[31mred: not a number, 0 is used\n"},
    {"one note a line, the rest counted",
     [] {
         std::string text;
         // Five lines more than the 20 notes that are written out, so the closing line has to
         // count 5.
         for (int i = 0; i < 25; ++i)
             text += "size 1\n";
         return text;
     }(),
     [] {
         std::string notes;
         for (int i = 1; i <= 20; ++i)
             notes += "marvolin2.conf:" + std::to_string(i) + ": size 1: no known key, the line is ignored\n";
         return notes + "marvolin2.conf: 5 more questionable lines not shown\n";
     }()},
};

class ConfigCheckTest : public ::testing::TestWithParam<NoteCase> {
protected:
    // qc_new leaves its record in the global camera and the test has to delete it. The null keeps
    // a later test from seeing a freed record.
    void TearDown() override
    {
        delete camera;
        camera = nullptr;
    }

    // Reads the file as start-up does: quietly, then the notes.
    static std::string notes_for(const std::string& text)
    {
        // Stays in scope until the notes are told, since the reader finds the file by its bare
        // name in the current directory.
        test_support::CurrentScratchDirectory scratch;
        scratch.write(CONFIG_FILE_NAME, text);
        // The first capture ends before tell_config_notes runs, so a message written while reading
        // fails here instead of mixing with the notes.
        testing::internal::CaptureStderr();
        qc_new();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "reading tells nothing itself";
        testing::internal::CaptureStderr();
        tell_config_notes();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_P(ConfigCheckTest, EachQuestionableLineIsOneNote)
{
    // The whole output is compared, so an extra note fails as surely as a missing one.
    EXPECT_EQ(notes_for(GetParam().text), GetParam().notes);
}

// GoogleTest takes only letters, digits and underscores in these names and wants them distinct, so
// two descriptions that differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Lines, ConfigCheckTest, testing::ValuesIn(NOTE_CASES),
                         [](const testing::TestParamInfo<NoteCase>& info) { return test_name_of(info.param.name); });

// The reader reads the first 64 KiB: a setting beyond them is not applied,
// the piece that crosses the limit is cut there, and a line says so.
using ConfigSizeTest = ConfigCheckTest;

// 65536, the number cut_note spells out; the two have to change together.
constexpr std::size_t MOST_BYTES = 64 * 1024;

// Exactly size bytes that give no note: whole comment lines of 10 bytes, then 0 to 9 blanks. For
// 65526 that is 6552 lines and 6 blanks, and the blanks begin the line the caller appends.
std::string comment_lines(std::size_t size)
{
    std::string text;
    while (text.size() + 10 <= size)
        text += "#........\n";
    return text + std::string(size - text.size(), ' ');
}

TEST_F(ConfigSizeTest, OnlyTheFirst64KiBAreRead)
{
    const std::string cut_note = "marvolin2.conf: only the first 65536 bytes are read, the rest is ignored\n";
    // "width 320" and its line end take the last 10 bytes below the limit, so the height line lies
    // wholly beyond it.
    EXPECT_EQ(notes_for(comment_lines(MOST_BYTES - 10) + "width 320\n" + "height 240\n"), cut_note);
    EXPECT_EQ(camera->width, 320);
    EXPECT_EQ(camera->height, 120) << "a line beyond the limit was applied";
    // Each call of notes_for makes a new record, so the old one is deleted first. Until that call
    // camera points to freed memory and must not be read.
    delete camera;

    // "bpp 6" ends exactly at the limit; "bpp 64" crosses it.
    EXPECT_EQ(notes_for(comment_lines(MOST_BYTES - 5) + "bpp 64\n"), cut_note);
    EXPECT_EQ(camera->bpp, 6) << "the piece that crosses the limit is not cut there";
    delete camera;

    EXPECT_EQ(notes_for(comment_lines(MOST_BYTES - 5) + "bpp 6"), "") << "a file of exactly 64 KiB is read whole";
    // This last record is left for TearDown to delete.
    EXPECT_EQ(camera->bpp, 6);
}

}  // namespace
}  // namespace core_test
