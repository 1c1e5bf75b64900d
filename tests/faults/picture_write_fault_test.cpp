// Pictures that cannot be written, with the real program: a picture and its
// directory without write permission, a full disk, and FIFOs under picture
// names. Each time the picture is skipped with one clear line, which the
// title tells too, nothing half-written is left behind, the previous picture
// stays as it was, and the program runs on and ends when told to. A sequence that lost pictures says how many when it
// stops. The user's locale (decimal comma, German) changes none of the
// program's texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/program_session.h"
#include "tests/e2e/wait_until.h"
#include "tests/faults/x_session.h"
#include "tests/support/deadlines.h"
#include "tests/support/running_as_root.h"
#include "tests/support/scratch_directory.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

constexpr auto REPORT_DEADLINE = 2s;
constexpr auto FRAMES_DEADLINE = 10s;

constexpr const char* CONFIG = "marvolin2.conf";
constexpr const char* CONFIG_TEXT = "width 80\nheight 60\n";
constexpr const char* PICTURE = "qcam.pbm";
constexpr const char* FILLER = "filler";
constexpr const char* FRAME_COMMAND = "\n7 ";
constexpr const char* CANNOT_WRITE = "cannot write ";
// Frames a sequence gets to try in the broken directory.
constexpr std::size_t SEQUENCE_FRAMES = 20;
// Lines a whole sequence of failures may cost at most: not one per frame.
constexpr std::size_t FAILURE_LINES_MAX = 2;

std::function<bool(const std::string&)> is_title(const std::string& wanted)
{
    return [wanted](const std::string& title) { return title == wanted; };
}

constexpr std::size_t TMPFS_BYTES = 64 * 1024;
constexpr std::size_t PAGE = 4096;

// A complete 80 x 60 picture at 16 greys, every pixel the same grey.
std::string flat_picture(char grey)
{
    return "P5\n80 60\n15\n" + std::string(80 * 60, grey);
}
constexpr char PREVIOUS_GREY = 9;

std::size_t free_bytes(const std::filesystem::path& dir)
{
    struct statvfs fs{};
    statvfs(dir.c_str(), &fs);
    return static_cast<std::size_t>(fs.f_bavail) * fs.f_frsize;
}

class PictureWriteFaultTest : public ::testing::Test {
protected:
    PictureWriteFaultTest() : pictures("pictures") {}

    // Starts the program in the picture directory, in the user's locale if
    // one is given, and waits for its window.
    XWindow start(bool as_nobody, const std::vector<std::string>& environment = {})
    {
        const std::filesystem::path log = base / "sim.log";
        base.write("sim.log", "");
        if (as_nobody)
            chown(log.c_str(), NOBODY, NOBODY);
        session.launch({.cwd = pictures.path(),
                        .fastio = "sim,pace=fast,scene=ramp,log=" + log.string(),
                        .environment = environment,
                        .as_nobody = as_nobody,
                        .output = base / "output.txt"});
        const auto main = session.wait_for_title(e2e::is_frame_rate_title, deadlines::PROGRAM_START);
        EXPECT_TRUE(main) << "no frame-rate title; output:\n" << session.program().output();
        return main.value_or(0);
    }

    std::size_t frames_asked() { return count_of(base.read("sim.log"), FRAME_COMMAND); }

    // Runs a sequence for SEQUENCE_FRAMES frames, then stops it.
    void run_sequence(XWindow main)
    {
        ASSERT_TRUE(session.press(main, {"F6"}));
        const std::size_t from = frames_asked();
        EXPECT_TRUE(e2e::wait_until([&] { return frames_asked() >= from + SEQUENCE_FRAMES; }, FRAMES_DEADLINE));
        ASSERT_TRUE(session.press(main, {"F6"}));
    }

    std::size_t failure_lines() { return count_of(session.program().output(), CANNOT_WRITE); }

    void end_with_f3(XWindow main)
    {
        ASSERT_TRUE(session.press(main, {"F3"}));
        const auto status = session.program().wait_for_exit(deadlines::PROGRAM_EXIT);
        ASSERT_TRUE(status) << "F3 did not end the program";
        EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cout << "program output:\n" << session.program().output() << std::endl;
    }

    test_support::ScratchDirectory base;
    test_support::ScratchDirectory pictures;
    XSession session;
};

TEST_F(PictureWriteFaultTest, PictureAndDirectoryWithoutWritePermissionSkipPicturesWithOneLine)
{
    // Root writes anywhere: the program then runs as nobody.
    const bool as_nobody = test_support::running_as_root();
    pictures.write(CONFIG, CONFIG_TEXT);
    pictures.write(PICTURE, flat_picture(PREVIOUS_GREY));
    // A picture the user may write would be rewritten in place.
    std::filesystem::permissions(pictures / PICTURE, std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(TEST_LOCPATH) / TEST_LOCALE / "LC_NUMERIC"))
        << "the decimal-comma locale was not generated";
    std::filesystem::permissions(pictures.path(), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::group_exec |
                                                      std::filesystem::perms::others_read |
                                                      std::filesystem::perms::others_exec);
    // The frame-rate title has its decimal point, whatever the locale.
    const XWindow main = start(as_nobody, {std::string("LC_ALL=") + TEST_LOCALE, std::string("LANG=") + TEST_LOCALE,
                                           std::string("LOCPATH=") + TEST_LOCPATH});
    ASSERT_NE(main, 0u);

    ASSERT_TRUE(session.press(main, {"F5"}));
    EXPECT_TRUE(session.program().wait_for_output("marvolin2: cannot write qcam.pbm: Permission denied\n",
                                                  REPORT_DEADLINE));
    EXPECT_TRUE(session.wait_for_title(is_title("QuickCam: cannot write qcam.pbm: Permission denied"), REPORT_DEADLINE))
        << "the title did not tell";
    run_sequence(main);
    EXPECT_LE(failure_lines(), FAILURE_LINES_MAX) << session.program().output();
    // The stop sums the sequence up: every picture it tried was lost.
    const auto summed_up = [](const std::string& title) {
        static const std::regex lost(
            R"(QuickCam: sequence ended: ([0-9]+) pictures, qcam\.0\.pbm to qcam\.[0-9]+\.pbm, \1 not written: Permission denied)");
        return std::regex_match(title, lost);
    };
    EXPECT_TRUE(session.wait_for_title(summed_up, REPORT_DEADLINE)) << "no count of the lost pictures in the title";
    EXPECT_TRUE(std::regex_search(session.program().output(),
                                  std::regex(R"(marvolin2: sequence ended: ([0-9]+) pictures, qcam\.0\.pbm to )"
                                             R"(qcam\.[0-9]+\.pbm, \1 not written: Permission denied\n)")))
        << session.program().output();

    EXPECT_EQ(pictures.entries(), (std::set<std::string>{CONFIG, PICTURE}));
    EXPECT_EQ(pictures.read(PICTURE), flat_picture(PREVIOUS_GREY));
    EXPECT_TRUE(session.program().process().running());
    end_with_f3(main);
}

TEST_F(PictureWriteFaultTest, FullDiskSkipsPicturesKeepsThePreviousOneAndRecovers)
{
    if (!test_support::running_as_root())
        GTEST_SKIP() << "mounting a small tmpfs as a full disk needs root";
    ASSERT_TRUE(pictures.mount_tmpfs(TMPFS_BYTES)) << "mount -t tmpfs refused";
    pictures.write(CONFIG, CONFIG_TEXT);
    pictures.write(PICTURE, flat_picture(PREVIOUS_GREY));
    // One page left: a picture gets part of the way and then finds the disk full.
    pictures.write(FILLER, std::string(free_bytes(pictures.path()) - PAGE, 'f'));
    ASSERT_EQ(free_bytes(pictures.path()), PAGE);
    const XWindow main = start(false);
    ASSERT_NE(main, 0u);

    ASSERT_TRUE(session.press(main, {"F5"}));
    EXPECT_TRUE(session.program().wait_for_output(
        "marvolin2: cannot write qcam.pbm: No space left on device\n", REPORT_DEADLINE));
    run_sequence(main);
    EXPECT_LE(failure_lines(), FAILURE_LINES_MAX) << session.program().output();
    EXPECT_EQ(pictures.entries(), (std::set<std::string>{CONFIG, PICTURE, FILLER}));
    EXPECT_EQ(pictures.read(PICTURE), flat_picture(PREVIOUS_GREY));

    // Room again: the next picture is written whole.
    std::filesystem::remove(pictures / FILLER);
    ASSERT_TRUE(session.press(main, {"F5"}));
    EXPECT_TRUE(e2e::wait_until([&] { return pictures.read(PICTURE) != flat_picture(PREVIOUS_GREY); },
                                REPORT_DEADLINE));
    const std::string written = pictures.read(PICTURE);
    EXPECT_EQ(written.size(), flat_picture(0).size());
    EXPECT_EQ(written.substr(0, 12), "P5\n80 60\n15\n");
    EXPECT_EQ(pictures.entries(), (std::set<std::string>{CONFIG, PICTURE}));
    end_with_f3(main);
}

// A FIFO that no one reads would hold a writer up for good: a single
// picture and a sequence picture under FIFO names are refused at once, the
// other pictures are written, and F3 still ends the program.
TEST_F(PictureWriteFaultTest, FifosUnderPictureNamesAreRefusedAndNeverHoldTheProgramUp)
{
    constexpr const char* SEQUENCE_FIFO = "qcam.3.pbm";
    pictures.write(CONFIG, CONFIG_TEXT);
    for (const char* name : {PICTURE, SEQUENCE_FIFO})
        ASSERT_EQ(mkfifo((pictures / name).c_str(), 0666), 0);
    const XWindow main = start(false);
    ASSERT_NE(main, 0u);

    ASSERT_TRUE(session.press(main, {"F5"}));
    EXPECT_TRUE(session.program().wait_for_output("marvolin2: cannot write qcam.pbm: Operation not supported\n",
                                                  REPORT_DEADLINE));
    run_sequence(main);
    EXPECT_TRUE(session.program().wait_for_output(
        "marvolin2: cannot write qcam.3.pbm: Operation not supported\n", REPORT_DEADLINE));
    EXPECT_TRUE(std::regex_search(
        session.program().output(),
        std::regex(R"(marvolin2: sequence ended: [0-9]+ pictures, qcam.0.pbm to qcam.[0-9]+.pbm, 1 not written: Operation not supported\n)")))
        << session.program().output();
    for (const char* name : {PICTURE, SEQUENCE_FIFO}) {
        struct stat status{};
        ASSERT_EQ(lstat((pictures / name).c_str(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode)) << name << " is no FIFO any more";
    }
    EXPECT_EQ(pictures.read("qcam.4.pbm").substr(0, 12), "P5\n80 60\n15\n") << "the sequence went on";
    end_with_f3(main);
}

}  // namespace
}  // namespace faults
