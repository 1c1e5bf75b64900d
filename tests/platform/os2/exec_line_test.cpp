// MARVOLIN2_EDITOR as a desktop entry's Exec line: where it splits, what its
// quotes and field codes do, and the lines it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os2/exec_line.h"

namespace {

// The blank in the path shows that the file stays one argument and is not split again after it is
// put in.
const std::string FILE_PATH = "/home/cam/my dir/marvolin2.conf";

struct SplitCase {
    const char* name;
    const char* line;
    // The program comes first, and the file is added last unless a field code has already placed
    // it.
    std::vector<std::string> argv;  // empty: refused
    // Stays empty for accepted lines, so the test also checks that they report no fault.
    const char* fault = "";
};

// FILE_PATH must be defined above this table, which copies it while the program starts. Two
// neighbouring rules are easy to confuse: a dropped code such as %i leaves no argument at all,
// while a pair of empty quotes leaves an empty one. Thus "edit %i %c -x %k" gives edit, -x and the
// file.
const SplitCase SPLIT_CASES[] = {
    {"ProgramAlone", "mousepad", {"mousepad", FILE_PATH}},
    {"ProgramWithArguments", "/usr/bin/gedit --wait  -s", {"/usr/bin/gedit", "--wait", "-s", FILE_PATH}},
    {"TabsAndBlanksAround", " \tkate\t-n ", {"kate", "-n", FILE_PATH}},
    {"QuotedProgramWithBlanks", "\"/opt/my editor/bin/edit\" --new", {"/opt/my editor/bin/edit", "--new", FILE_PATH}},
    {"QuotesInsideAnArgument", "edit --title=\"a b\"", {"edit", "--title=a b", FILE_PATH}},
    {"EscapesInsideQuotes", "edit \"\\\"q\\\" \\` \\$HOME \\\\\"", {"edit", "\"q\" ` $HOME \\", FILE_PATH}},
    {"BackslashBeforeAnOtherCharacterStays", "edit \"a\\b\"", {"edit", "a\\b", FILE_PATH}},
    {"NoShellExpansion", "edit $HOME `id` ;", {"edit", "$HOME", "`id`", ";", FILE_PATH}},
    {"FileAtItsFieldCode", "emacsclient -c %f -a emacs", {"emacsclient", "-c", FILE_PATH, "-a", "emacs"}},
    {"FileInsideAnArgument", "edit --file=%f", {"edit", "--file=" + FILE_PATH}},
    {"UrlAndListCodesAreTheFileToo", "edit %U", {"edit", FILE_PATH}},
    {"PercentSign", "edit --at=50%%", {"edit", "--at=50%", FILE_PATH}},
    {"DeprecatedAndIconCodesAreDropped", "edit %i %c -x %k", {"edit", "-x", FILE_PATH}},
    {"EmptyQuotesAreAnArgument", "edit \"\"", {"edit", "", FILE_PATH}},
    {"QuoteNotClosed", "edit \"my file", {}, "a quote is not closed"},
    {"NoProgram", "   ", {}, "no program named"},
    {"UnknownFieldCode", "edit %x", {}, "unknown field code %x"},
    {"LonePercentAtTheEnd", "edit %", {}, "a lone % at the end"},
};

class ExecLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ExecLineTest, SplitsAsADesktopEntrysExecLine)
{
    const exec_line split = split_exec_line(GetParam().line, FILE_PATH);
    // A refused line must give both an empty argument list and its message; checking either alone
    // would miss a half-split result.
    EXPECT_EQ(split.argv, GetParam().argv);
    EXPECT_EQ(split.fault, GetParam().fault);
}

// The case name becomes part of the test's name, so it may hold only letters and digits and must
// be unique in the table.
INSTANTIATE_TEST_SUITE_P(Lines, ExecLineTest, ::testing::ValuesIn(SPLIT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
