// Every parameterised test names its cases: INSTANTIATE_TEST_SUITE_P is
// given a name generator, so that ctest shows a readable name after the
// test's own (ctest is told not to add the parameter's printed value, which
// for a record is a dump of its bytes). Read from the tests' sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* INSTANTIATION = "INSTANTIATE_TEST_SUITE_P(";
// Prefix, suite, generator of the values, generator of the names.
constexpr int ARGUMENTS_WITH_NAMES = 4;

struct Instantiation {
    std::string where;  // file:line
    int arguments;
};

bool is_digit_separator(const std::string& text, std::size_t at)
{
    return at > 0 && std::isxdigit(static_cast<unsigned char>(text[at - 1])) && at + 1 < text.size() &&
           std::isxdigit(static_cast<unsigned char>(text[at + 1]));
}

// The number of arguments of the call whose argument list starts at
// text[from] (just after its opening parenthesis); commas inside brackets,
// strings, character literals and comments do not count.
int arguments_at(const std::string& text, std::size_t from)
{
    int depth = 0;
    int arguments = 1;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i);
            if (i == std::string::npos)
                break;
            ++i;
        } else if (c == '"' || (c == '\'' && !is_digit_separator(text, i))) {
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\')
                    ++i;
        } else if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            if (depth == 0)
                return arguments;
            --depth;
        } else if (c == ',' && depth == 0) {
            ++arguments;
        }
    }
    return arguments;
}

std::vector<Instantiation> instantiations_in(const fs::path& root)
{
    std::vector<Instantiation> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "tests")) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
            continue;
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t at = text.find(INSTANTIATION); at != std::string::npos;
             at = text.find(INSTANTIATION, at + 1)) {
            if (at > 0 && text[at - 1] != '\n' && text[at - 1] != ' ')
                continue;  // not the macro itself
            const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
            found.push_back({fs::relative(path, root).string() + ":" + std::to_string(line),
                             arguments_at(text, at + std::string(INSTANTIATION).size())});
        }
    }
    return found;
}

TEST(TestNames, EveryParameterisedTestNamesItsCases)
{
    const std::vector<Instantiation> found = instantiations_in(SOURCE_DIR);
    ASSERT_GT(found.size(), 20u) << "the tests' sources were not found under " << SOURCE_DIR;
    for (const Instantiation& i : found)
        EXPECT_EQ(i.arguments, ARGUMENTS_WITH_NAMES) << i.where << ": no name generator for the cases";
}

}  // namespace
