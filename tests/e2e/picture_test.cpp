// F5 ("TakeAPic"): one picture, qcam.pbm, that every PGM reader accepts and
// that holds the last frame in the recorded orientation: rows top-down, each
// row mirrored left to right against the window.
#include <gtest/gtest.h>

#include <QImage>
#include <regex>

#include "tests/e2e/picture_files.h"
#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/deadlines.h"

namespace e2e {
namespace {


// The whole header must match byte for byte: one newline after the magic, one space between width
// and height, and the highest grey value, one less than the number of levels, on its own line.
std::string expected_header(const Resolution& r)
{
    return "P5\n" + std::to_string(r.width) + " " + std::to_string(r.height) + "\n" +
           std::to_string(grey_levels(r.bpp) - 1) + "\n";
}

class SinglePictureTest : public ProgramTest {
protected:
    // Waits only for the file to exist, so it proves something for the first picture of a session
    // alone; a later F5 has to be told by the modification time.
    std::filesystem::path take_picture(XWindow main)
    {
        const auto path = session().dir() / "qcam.pbm";
        press(main, {"F5"});
        if (!wait_until([&] { return std::filesystem::exists(path); }, deadlines::PROGRAM_ANSWER))
            throw std::runtime_error("F5 wrote no qcam.pbm");
        return path;
    }
};

// Joins the F5 helper with a Resolution parameter, so that each TEST_P below runs once per
// resolution in the list at the end.
class PictureTest : public SinglePictureTest, public ::testing::WithParamInterface<Resolution> {};

TEST_P(PictureTest, F5WritesTheLastFrameAsBinaryPgm)
{
    const Resolution r = GetParam();
    SessionOptions options;
    options.resolution = r;
    const auto path = take_picture(start_running(options));

    std::string error;
    const auto picture = read_pgm(path, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->header, expected_header(r));
    // The mismatch comes back as text, so a failure prints where the picture differs; an empty
    // text means it matches.
    EXPECT_EQ(picture_mismatch(*picture, r), "");
    EXPECT_TRUE(sequence_numbers(session().dir()).empty()) << "a single picture is not numbered";
}

TEST_P(PictureTest, NetpbmAndQtReadThePicture)
{
    const Resolution r = GetParam();
    SessionOptions options;
    options.resolution = r;
    const auto path = take_picture(start_running(options));
    const auto env = environment_with({}, {});

    const ToolRun info = run_tool({"pamfile", path.string()}, env);
    ASSERT_TRUE(info.ok()) << info.output;
    // The plus repeats the space before it, so any padding in front of maxval is accepted.
    const std::regex described("PGM raw, " + std::to_string(r.width) + " by " + std::to_string(r.height) +
                               " +maxval " + std::to_string(grey_levels(r.bpp) - 1));
    EXPECT_TRUE(std::regex_search(info.output, described)) << info.output;

    const ToolRun check = run_tool({"pgmtopgm"}, env, deadlines::TOOL_RUN, path.string());
    EXPECT_TRUE(check.ok()) << check.output;
    const ToolRun png = run_tool({"pnmtopng"}, env, deadlines::TOOL_RUN, path.string());
    EXPECT_TRUE(png.ok());
    // A PNG file begins with the byte 0x89, and the letters follow from index 1.
    EXPECT_EQ(png.output.substr(1, 3), "PNG");

    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(path.string())));
    ASSERT_EQ(image.width(), r.width);
    ASSERT_EQ(image.height(), r.height);
    // Qt scales the grey levels to 0..255.
    const int top = grey_levels(r.bpp) - 1;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            // Adding top / 2 rounds to the nearest value: with a top of 63, grey value 11 gives
            // (2805 + 31) / 63 = 45, where plain division would give 44. The tolerance of 1 leaves
            // room for a different rounding in Qt. Note that picture_value takes the row before
            // the column.
            const int expected = (picture_value(y, x, r.width, r.bpp) * 255 + top / 2) / top;
            ASSERT_NEAR(qGray(image.pixel(x, y)), expected, 1) << "at (" << x << ", " << y << ")";
        }
}

// A later single picture replaces the first one.
TEST_F(SinglePictureTest, EveryF5RewritesTheSameFile)
{
    const XWindow main = start_running();
    const auto path = take_picture(main);
    const auto first = modified(path);

    press(main, {"F5"});
    // A file missing for a moment counts as the minimum time, so removing and recreating it does
    // not end the wait before the new file is there.
    EXPECT_TRUE(wait_until([&] { return modified(path) > first; }, deadlines::PROGRAM_ANSWER))
        << "the second F5 did not rewrite qcam.pbm";
    EXPECT_TRUE(sequence_numbers(session().dir()).empty());
}

// The bit depth alone names each case, 4bpp and 6bpp, so a second resolution of the same depth
// would need another naming scheme, as GoogleTest wants unique names.
INSTANTIATE_TEST_SUITE_P(Depths, PictureTest,
                         ::testing::Values(Resolution{160, 120, 4}, Resolution{320, 240, 6}),
                         [](const auto& info) { return std::to_string(info.param.bpp) + "bpp"; });

}  // namespace
}  // namespace e2e
